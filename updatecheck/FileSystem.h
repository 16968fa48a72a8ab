#pragma once

// The few file-system operations the component needs, failing with run-time errors that name the path.

#include "updatecheck/Larkspur.h"

#include <QString>
#include <QStringList>

namespace rt::file {
class TrustedFolder;
}

namespace larkspur::fs {

bool FileExists(const QString& path); // a file (through links), hidden ones included
// Makes the folder name in the folder open at in (path naming it in messages); something put there first
// counts as made. Raises naming the path when it cannot be made.
void MakeFolderIn(int in, const QString& name, const QString& path);
// The folder's files (no subfolders) by name, letter case ignored; raises errPathNotFound when missing.
// Names that do not decode to text and encode back to the same bytes are left out.
QStringList FilesOf(const QString& folder);
void DeleteFile(const QString& path); // a file already gone counts as deleted
// Opens an update folder into folder as the program itself takes installers from one
// (rt::file::TrustedFolder): raises errPathNotFound when it is missing, and errPathFileAccess naming it and
// why when someone else could have put a link on the way to it or may rename files in it.
void OpenTrustedFolder(const QString& path, rt::file::TrustedFolder& folder);
// Raises errPathNotFound naming the path.
[[noreturn]] void RaiseNotFound(const QString& path);
// OpenTrustedFolder without raising: empty when opened, otherwise why not, a clause to follow "The update
// folder ... was refused: " ("it is a file, not a folder", "it is a link to ..., where there is no folder",
// ...). missing is set when nothing stands at path, or a folder on the way to it is missing.
QString TrustedFolderRefusal(const QString& path, rt::file::TrustedFolder& folder, bool* missing);
// The names of folder's installers to take: everything but folders, letter case ignored in the order.
QStringList NamesIn(const rt::file::TrustedFolder& folder);
// What DeleteTrustedFile did with a file.
enum class Deletion {
    Deleted,    // deleted, or already gone
    NotTaken,   // left: the program would not run it
    NotAllowed, // left: the folder does not let this user delete it
};
// Deletes the file at name in folder when the program itself would run it (rt::file::OwnFileRefusal, the
// folder's rename rule). A file this user may not delete (root's in a folder with the sticky bit, as the
// team's Updates folder is set up, or any in a folder this user may not write) is left, with why set to
// the system's reason. Any other failure of the deletion raises.
Deletion DeleteTrustedFile(const rt::file::TrustedFolder& folder, const QString& name, QString* why);
// What a deletion of the file at name that failed with error (errno) means: a file already gone (another
// copy deleted it) is Deleted; one this user may not delete (EPERM, EACCES, or EROFS: an update folder on a
// read-only file system) is NotAllowed, with why set to the system's reason; any other error raises naming
// the file. Exported for the component's test host.
LARKSPUR_EXPORT Deletion AfterFailedDeletion(int error, const QString& name, QString* why);
// Copies the file at name in from to the same name in to, both reached only through their descriptors,
// through a hidden temporary beside the target, so no one ever sees half a file under its name. The file
// copied is the one opened, and it must still be one the program would run (rt::file::OwnFileRefusal):
// otherwise, or when it cannot be copied, it raises naming from, to and why. False, touching nothing, when
// that file already is to's file (the two folders are one, or the file is linked into both).
bool CopyTrustedFile(const rt::file::TrustedFolder& from, const QString& fromPath, const QString& name,
                     const rt::file::TrustedFolder& to, const QString& toPath);

} // namespace larkspur::fs
