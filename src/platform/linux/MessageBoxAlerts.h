/*
 * Alerts shown as Qt message boxes.
 */
#pragma once

#include "platform/Alerts.h"

class MessageBoxAlerts : public Alerts
{
public:
    void show(const Alert &alert, Answer answer) override;
};
