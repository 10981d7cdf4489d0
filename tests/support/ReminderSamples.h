#pragma once

#include "model/ReminderTreeNode.h"

#include <QStringList>

// Small reminder trees for the tests.
namespace ReminderSamples {

// A list node (its id is its title) holding a stored reminder per title, each with its title as uid.
ReminderNode::Ptr listNode(const QString &title, const QStringList &reminders = {});

} // namespace ReminderSamples
