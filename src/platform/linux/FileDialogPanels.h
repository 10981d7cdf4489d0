#pragma once

#include "platform/FilePanels.h"

class FileDialogPanels : public FilePanels
{
public:
    void chooseFolder(const FolderPanel &panel, Answer answer) override;
};
