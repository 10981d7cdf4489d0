#pragma once

// Holds the InsertSpace setting at a value while it lives, for the nodes a
// test makes meanwhile: the settings are loaded from fake stores, and dropped
// with the fakes at the end.
class InsertSpaceSetting
{
public:
    explicit InsertSpaceSetting(bool insertSpace);
    ~InsertSpaceSetting();
    InsertSpaceSetting(const InsertSpaceSetting &) = delete;
    InsertSpaceSetting &operator=(const InsertSpaceSetting &) = delete;
};
