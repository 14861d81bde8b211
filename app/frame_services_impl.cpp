/*
 * Passes calls from the drawing model and the views on to the main frame, converting wide strings
 * to QString on the way. Progress and message calls go through onUiThread() and may come from any
 * thread; the layer list and the status texts are set directly, so those calls belong on the
 * frame's thread.
 */
#include "frame_services_impl.h"

#include "child_frame.h"

#include "main_frame.h"
#include "main_frame_commands.h"
#include "message_box.h"
#include "system_variables.h"

#include <QMetaObject>
#include <QString>
#include <QThread>

#include <utility>

namespace {

// Runs work on the frame's thread: now when called there, else posted.
template <typename Work>
void onUiThread(CMainFrame& frame, Work&& work)
{
    // Posted work does not hold up the caller: messageBox() on a worker thread returns before the
    // box is shown.
    if (QThread::currentThread() == frame.thread())
        work();
    else
        QMetaObject::invokeMethod(&frame, std::forward<Work>(work), Qt::QueuedConnection);
}

} // namespace

void MainFrameServices::showProgress(const std::wstring& text)
{
    // The lambda captures the frame and its own copy of the text, so it needs neither this object
    // nor the caller's string when it runs later.
    CMainFrame* frame = &frame_;
    onUiThread(frame_, [frame, text = QString::fromStdWString(text)] { frame->showProgress(text); });
}

void MainFrameServices::setProgressPos(int position)
{
    CMainFrame* frame = &frame_;
    onUiThread(frame_, [frame, position] { frame->setProgressPos(position); });
}

void MainFrameServices::hideProgress()
{
    CMainFrame* frame = &frame_;
    onUiThread(frame_, [frame] { frame->hideProgress(); });
}

void MainFrameServices::messageBox(const std::wstring& text)
{
    CMainFrame* frame = &frame_;
    onUiThread(frame_, [frame, text = QString::fromStdWString(text)] { showMessageBox(text, frame); });
}

bool MainFrameServices::resetLineTypeComboFont()
{
    return true;
}

void MainFrameServices::onLineTypeTip()
{
    if (ConsumeLineTypeTip())
        messageBox(lineTypeHintText());
}

void MainFrameServices::showCurrentLayer(const DrawingData& drawing)
{
    CChildFrame* child = frame_.activeMdiChild();
    // Compared by address: a change in a drawing that is not in the active child leaves the combo
    // alone.
    if (child && &child->drawing == &drawing)
        frame_.fillLayerCombo(child);
}

void MainFrameStatusLink::setSpaceText(bool paper)
{
    frame_.setSpaceText(paper);
}

void MainFrameStatusLink::setCoordText(const std::wstring& text)
{
    frame_.setCoordText(QString::fromStdWString(text));
}
