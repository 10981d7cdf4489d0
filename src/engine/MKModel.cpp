/*
 * Provides the one process-wide model, made on first use, and resets its typing buffer and hot-key
 * tag for tests.
 */
#include "MKModel.h"

#include "foundation/Singletons.h"

MKModel &MKModel::getModel()
{
    static MKModel model;
    Singletons::registerOnce<MKModel>();
    return model;
}

void MKModel::resetForTesting()
{
    MKModel &model = getModel();
    model.m_curTextBuffer.cleanBuffer();
    model.m_hotkeyObjectTag = 0;
}
