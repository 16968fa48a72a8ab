#pragma once

#include <QString>
#include <QtGlobal>

// Tells whether a folder may hold the program's files. Here that means the folder exists and a file can be
// written in it; an empty folder names no location and passes.
class VirtualisationChecker {
public:
    bool DebugMode() const { return debugMode_; }
    void setDebugMode(bool value) { debugMode_ = value; }

    // False when the folder is refused; with ShowMessage the refusal is explained first, in Message or,
    // when that is empty, in a text of the checker's own: what its walk to the folder met (a folder on the
    // way, or itself, missing or not letting the user in, a link leading nowhere, one others could have put
    // there), or that the folder is missing or cannot be written to. hInstance identifies the calling program
    // and is not used here.
    bool CheckFolder(const QString& Folder, quintptr hInstance, bool ShowMessage, const QString& Message);

private:
    bool debugMode_ = false;
};

// The program's one checker, created on first use.
VirtualisationChecker& TheVirtualisationChecker();

// Tests only: with true the checker works as on a file system that makes no file without a name (CIFS, NFS,
// vfat), where its probe is a named file it removes again.
void SetUnnamedFilesUnsupportedForTests(bool unsupported);
