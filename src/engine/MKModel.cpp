#include "MKModel.h"

MKModel &MKModel::getModel()
{
    static MKModel model;
    return model;
}

void MKModel::resetForTesting()
{
    MKModel &model = getModel();
    model.m_curTextBuffer.cleanBuffer();
    model.m_hotkeyObjectTag = 0;
}
