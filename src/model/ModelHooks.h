#pragma once

// What the shortcut model asks of parts of the program that are built above
// it: the InsertSpace setting that new shortcuts start from, and the refresh
// of the styled-text editor when a shortcut's expansion turns styled. The
// defaults (insert the delimiter, refresh nothing) serve until the settings
// and the main window install their own.
class ModelHooks
{
public:
    virtual ~ModelHooks() = default;

    virtual bool isInsertSpace() const { return true; }
    virtual void darkModeChanged() { }

    static ModelHooks &instance();
    // The hooks stay owned by the caller; null brings the defaults back. Returns the hooks installed before.
    static ModelHooks *install(ModelHooks *hooks);
};
