// Output on the command line and a few display and timing services.
#include "lisp_module.h"

#include "lisp_eval.h"
#include "lisp_printer.h"
#include "lisp_reader.h"
#include "tarvex_db.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

LispCell printed(std::span<const LispCell> arguments, std::wstring (*shown)(const std::wstring&))
{
    if (arguments.empty()) {
        showOutput(L"");
        return LispCell::symbol(L"");
    }
    const std::wstring value = lispToText(arguments[0]);
    showOutput(shown(value));
    return LispCell(LispCellType::Symbol, LispText(value));
}

} // namespace

LispCell lispPrinc(std::span<const LispCell> arguments)
{
    return printed(arguments, [](const std::wstring& value) {
        std::wstring text = value;
        std::erase(text, L'"');
        return text;
    });
}

LispCell lispPrin1(std::span<const LispCell> arguments)
{
    return printed(arguments, [](const std::wstring& value) { return value; });
}

LispCell lispPrint(std::span<const LispCell> arguments)
{
    return printed(arguments, [](const std::wstring& value) { return L"\r\n" + value + L" "; });
}

LispCell lispPrompt(std::span<const LispCell> arguments)
{
    if (arguments.empty())
        return LispCell::string(LispText());
    if (arguments[0].kind == LispCellType::List)
        return lispNil;
    // The command line holds one message at a time, so the lines go out as
    // one text with a line break wherever the source has backslash-n.
    const std::vector<std::wstring> pieces = lispSplit(arguments[0].text.view(), L"\\n");
    std::wstring lines = pieces.front();
    for (std::size_t i = 1; i < pieces.size(); ++i)
        lines += L"\r\n" + pieces[i];
    showOutput(lines);
    return lispNil;
}

LispCell lispRedraw(std::span<const LispCell>)
{
    Regen();
    return lispNil;
}

LispCell lispTvRefresh(std::span<const LispCell>)
{
    Refresh();
    return lispNil;
}

LispCell lispTvWait(std::span<const LispCell> arguments)
{
    // Sleeps in short slices rather than spins; only the minimum duration
    // matters. Between slices the window paints (on the UI thread), and Esc
    // or closing ends the wait at once.
    if (arguments.empty() || arguments[0].kind != LispCellType::Integer || arguments[0].integer <= 0)
        return lispNil;
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::milliseconds(arguments[0].integer);
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now()) {
        std::this_thread::sleep_for(std::min<Clock::duration>(end - now, std::chrono::milliseconds(20)));
        lispPollNow();
        lispStepCheck();
    }
    return lispNil;
}

LispCell lispTvEntext(std::span<const LispCell> arguments)
{
    TvDbObject* proxy = openNamedEntity(arguments);
    if (!proxy)
        return lispNil;
    const TvDbRect box = proxy->getExtent(0, 0);
    proxy->close();
    return LispCell::listValue({LispCell::realValue(box.minX), LispCell::realValue(box.minY),
                                LispCell::realValue(box.maxX), LispCell::realValue(box.maxY)});
}
