#pragma once

// The few file-system operations the component needs, failing with run-time errors that name the path.

#include <QString>
#include <QStringList>

namespace rt::file {
class TrustedFolder;
}

namespace larkspur::fs {

bool Exists(const QString& path);       // a file or folder
bool FileExists(const QString& path);   // a file (through links), hidden ones included
void EnsureFolder(const QString& path); // creates the last level when missing
// Both name one existing file (through links, or as hard links of one file).
bool SameFile(const QString& a, const QString& b);
// The folder's files (no subfolders) by name, letter case ignored; raises errPathNotFound when missing.
// Names that do not decode to text and encode back to the same bytes are left out.
QStringList FilesOf(const QString& folder);
void DeleteFile(const QString& path); // a file already gone counts as deleted
// Opens an update folder into folder as the program itself takes installers from one
// (rt::file::TrustedFolder): raises errPathNotFound when it is missing, and errPathFileAccess naming it and
// why when someone else could have put a link on the way to it or may rename files in it.
void OpenTrustedFolder(const QString& path, rt::file::TrustedFolder& folder);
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
// Copies through a hidden temporary beside the target, so no one ever sees half a file under its name.
void CopyFile(const QString& from, const QString& to);

} // namespace larkspur::fs
