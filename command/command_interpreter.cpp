// The command interpreter: every line of input is routed here, to the
// running command, a system variable, a module or a built-in command name.
#include "command_line.h"

#include "app_state.h"
#include "command_registry.h"
#include "command_table.h"
#include "command_text.h"
#include "current_layer.h"
#include "command_output.h"
#include "drawing_data.h"
#include "linetype_scale_variables.h"
#include "locked_layers.h"
#include "typed_selection_point.h"
#include "module_events.h"
#include "module_host.h"
#include "my_view.h"
#include "number_reader.h"
#include "object.h"
#include "point_input.h"
#include "system_variables.h"
#include "view_frame.h"

#include <sstream>

namespace {

// "_." or "._" goes, then one "_" or ".". A "." before a digit is the
// number's own decimal point and stays.
void stripPrefixes(std::wstring& text)
{
    if (text.rfind(L"_.", 0) == 0 || text.rfind(L"._", 0) == 0)
        text.erase(0, 2);
    if (!text.empty() && (text[0] == L'_' || text[0] == L'.')) {
        const bool decimalPoint = text[0] == L'.' && text.size() > 1 && std::iswdigit(static_cast<wint_t>(text[1]));
        if (!decimalPoint)
            text.erase(0, 1);
    }
}

void selectIfPresent(CMyView& view, int32_t id)
{
    EntitySpace* space = view.activeSpace();
    if (!space)
        return;
    const mmObject* entity = FindEntity(*space, id);
    if (!entity || entity->erased)
        return;
    if (LockedLayers(view.drawing ? &view.drawing->layers : nullptr).holds(*entity)) {
        commandOutput().echoMessage(lockedLeftOutMessage(1));
        return;
    }
    space->selection.add(id, true);
}

// A module's value in place of the text (the value prefix of a running
// command's input). False when the module has no value now: the line then
// gives the command nothing. emptySelection is set when the value was a
// selection that left nothing selected.
bool applyModuleValue(CMyView& view, std::wstring& text, bool& picked, bool expressions, bool& emptySelection,
                      bool& withoutPoint)
{
    ModuleHost& modules = moduleHost();
    const wchar_t first = text.empty() ? L'\0' : text[0];
    std::wstring result;
    int answer = 0;
    if (modules.callExtensionGetVar(view, first, std::wstring(), result, true) == 2) {
        answer = modules.callExtensionGetVar(view, first, text.substr(1), result, false);
    } else if (expressions && view.commandId != 0 && view.commandId < 100000 && !view.moduleInputPending &&
               modules.isCommandPrefix(first)) {
        // An expression typed while a command waits is its value, never
        // text the command silently ignores.
        answer = modules.callExtensionExpression(view, text, result);
        if (answer == 0)
            return true;
    } else {
        return true;
    }
    if (answer == 3)
        return false;
    if (answer != 1)
        result.clear(); // the module has shown its warning
    if (result.size() > 999)
        result.resize(999);
    switch (view.valueRequestKind) {
    case 4: {
        std::wistringstream fields(result);
        long long id = -1;
        double x = 0.0, y = 0.0, z = 0.0;
        fields >> id;
        // An entity alone comes without the point ENTSEL gives.
        withoutPoint = !(fields >> x >> y);
        fields >> z;
        text.clear();
        picked = true;
        view.inputText.clear();
        view.inputPoint = mmPoint(x, y, z);
        if (id >= 0 && id <= INT32_MAX)
            selectIfPresent(view, static_cast<int32_t>(id));
        emptySelection = view.getSelectedCount() == 0;
        break;
    }
    case 3: {
        text.clear();
        picked = true;
        withoutPoint = true;
        view.inputText.clear();
        const IntegerRead index = readInteger(result);
        const std::vector<int32_t>* ids =
            index.ok && index.value >= 0 && index.value <= INT32_MAX ? modules.selectionSet(static_cast<int>(index.value)) : nullptr;
        if (ids) {
            for (int32_t id : *ids)
                selectIfPresent(view, id);
        }
        emptySelection = view.getSelectedCount() == 0;
        break;
    }
    default:
        text = result;
        view.inputText = text;
        break;
    }
    return true;
}

bool startBuiltin(CommandContext& ctx, const BuiltinCommand& command);

// A point a module asks for is typed as a command's point is: absolute,
// relative to the base (or the last point) and polar. A text that is no
// point goes on as typed, for the module to refuse or read as a number.
void readModulePoint(CMyView& v, const std::wstring& text, bool picked)
{
    if (picked || text.empty() || v.inputMode != 1 || (v.moduleInputMode != 1 && v.moduleInputMode != 2))
        return;
    const mmPoint base = v.moduleInputMode == 2 ? v.moduleBasePoint : v.lastPoint;
    mmPoint point;
    if (!readPoint(text, PointForm::Full, base, base, point))
        return;
    v.inputType = 1;
    v.inputPoint = point;
    v.lastPoint = point;
}

} // namespace

void CCustomEdit2::processInput(std::wstring text, bool picked)
{
    if (!view)
        return;
    CMyView& v = *view;
    CommandContext ctx{*this, v, drawing};
    ModuleHost& modules = moduleHost();
    // What came without a point holds for this line only.
    struct ClearAtEnd {
        bool& flag;
        ~ClearAtEnd() { flag = false; }
    } clearAtEnd{pickWithoutPoint};

    // A line typed at a text prompt (a path, a text) is taken as typed.
    if (!literalLine_ && !textLine_)
        stripPrefixes(text);
    v.inputText = text;
    if (v.inputMode != 2)
        v.inputType = 0;

    if (v.commandId != 0 || text.empty() || v.moduleInputPending) {
        bool emptySelection = false;
        bool withoutPoint = false;
        if (!literalLine_ && !applyModuleValue(v, text, picked, !textLine_, emptySelection, withoutPoint))
            return;
        pickWithoutPoint = pickWithoutPoint || withoutPoint;
        if (emptySelection && v.commandId != 0 && v.commandId < 100000 && !v.moduleInputPending) {
            endForEmptySelection();
            return;
        }
        if (!v.moduleSubCommand && v.moduleInputPending) {
            readModulePoint(v, text, picked);
            modules.sendExtensionInput(v, v.extensionCommandId);
            prompt.clear();
            caretColumn = 0;
            v.moduleInputPending = false;
        }
        const int result = modules.continueExtensionCommand(v, v.commandId);
        if (result == 0) {
            if (v.commandId != 0 && !takeTypedSelectionPoint(ctx, text, picked)) {
                if (CommandStep step = CommandRegistry::instance().steps(v.commandId))
                    step(ctx, text, picked);
            }
        } else if (result == 1) {
            text.clear();
            v.endCommand();
            if (commandEchoOn())
                v.requestRegen();
        } else if (result == -1) {
            text.clear(); // the failed command took it
        }
    } else {
        std::wstring recent = text;
        fireCommandBegin(text);
        text = upperCased(text);
        // A window a click started belongs to no command: typing one ends it.
        if (!text.empty() && v.selectionWindowOpen) {
            v.selectionWindowOpen = false;
            if (v.host)
                v.host->requestRepaint();
        }
        bool recognised = false;
        std::wstring value;
        if (drawing && text == L"CLAYER")
            syncCurrentLayerVariable(*drawing);
        if (drawing && isLineTypeScaleVariable(text))
            syncLineTypeScaleVariables(*drawing);
        if (FormatSysVar(text, value)) {
            const SysVar variable = GetSysVar(text);
            v.commandParams.text = text;
            v.commandParams.count = static_cast<int>(variable.kind);
            v.commandParams.flag = variable.settingsBacked;
            v.clearSelectionAndInput(true);
            v.startCommand(7801);
            setPrompt(L"Enter new value <" + value + L">: ");
            // A text value (a layer's or a style's name) may hold blanks.
            textMode = variable.kind == SysVarKind::String;
            text.clear();
            recognised = true;
        } else if (std::wstring ignored; modules.callExtensionGetVar(v, text[0], std::wstring(), ignored, true) == 2) {
            std::wstring unused;
            modules.callExtensionGetVar(v, text[0], text.substr(1), unused, false);
            text.clear();
            v.endCommand();
            recognised = true;
        } else {
            const int result = modules.executeExtensionCommand(v, text);
            recent = text;
            if (result != 0) {
                // A built-in command the module's lines left running has
                // been set up by its own start.
                if (result > 0 && (v.commandId == 0 || v.commandId >= 100000))
                    v.startCommand(100000);
                if (result == 1) {
                    text.clear();
                    v.endCommand();
                    v.requestRegen();
                }
                text.clear();
                recognised = true;
            } else if (const BuiltinCommand* command = findBuiltinCommand(text)) {
                if (command->recordFullName)
                    recent = command->name;
                if (!startBuiltin(ctx, *command))
                    return;
                text.clear();
                recognised = true;
            }
        }
        if (recognised) {
            if (frame && !frame->documentModified())
                frame->setDocumentModified();
            std::vector<std::wstring>& list = appState().recentCommands;
            recent = upperCased(recent);
            if (list.empty() || list.back() != recent)
                list.push_back(recent);
            if (list.size() > AppState::maxRecentCommands)
                list.erase(list.begin());
        }
    }

    if (v.commandId == 0 && v.extensionCommandId == 0) {
        if (!text.empty())
            pendingMessage = L"Wrong command \"" + upperCased(text) + L"\"";
        prompt = L"> ";
        caretColumn = 2;
    }
}

namespace {

// The start the table gives: the selection dropped where the command
// clears, the view's state entered, the first prompt; a selection made
// before a selection command gives its step-2 prompt, or its action.
bool plainStart(CommandContext& ctx, const BuiltinCommand& command)
{
    CommandRegistry& registry = CommandRegistry::instance();
    CommandAction action = registry.action(command.name);
    CMyView& view = ctx.view;
    if (command.stateId == 0) {
        if (action)
            action(ctx);
        return true;
    }
    if (command.clears)
        view.clearSelectionAndInput(true);
    view.startCommand(command.stateId);
    if (view.commandId != command.stateId) {
        // Acted at once on the selection, or not started.
        if (action)
            action(ctx);
        return true;
    }
    if (view.commandStep == 2 && command.selectedPrompt) {
        view.inputMode = 1;
        ctx.setPrompt(command.selectedPrompt);
    } else if (view.commandStep == 2 && action) {
        action(ctx);
        view.endCommand();
    } else if (command.prompt) {
        ctx.setPrompt(command.prompt);
    }
    return true;
}

bool startBuiltin(CommandContext& ctx, const BuiltinCommand& command)
{
    if (CommandStart start = CommandRegistry::instance().start(command.name))
        return start(ctx, command);
    return plainStart(ctx, command);
}

} // namespace

bool startBuiltinPlain(CommandContext& ctx, const BuiltinCommand& command)
{
    return plainStart(ctx, command);
}
