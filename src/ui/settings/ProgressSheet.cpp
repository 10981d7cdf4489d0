/*
 * Forwards show and close to the shared ProgressController, over the set widget's top-level window
 * while that window still exists.
 */
#include "ProgressSheet.h"

#include "ui/widgets/ProgressController.h"

ProgressSheet::ProgressSheet(QWidget *window)
    : m_window(window)
{ }

void ProgressSheet::show(const QString &title)
{
    ProgressController::controller().startWithTitle(title, m_window ? m_window->window() : nullptr);
}

void ProgressSheet::close()
{
    ProgressController::controller().close();
}
