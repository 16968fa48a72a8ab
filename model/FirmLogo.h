#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace rt::db {
class Database;
}

// The logo kept on the firm's row (fmID 1): the picture, the file it came from and its size on the
// report's front sheet. Each write is one transaction; errors rise, leaving the row as it was.
namespace FirmLogo {

struct Stored {
    QString path; // empty when no logo is stored
    QByteArray picture;
    std::optional<int32_t> height, width;
};

// What the firm's row holds; nothing when there is no firm row.
std::optional<Stored> Read(rt::db::Database& db);

struct Picture {
    QString path;
    QByteArray bytes;
};

// Stores the size, and a new picture when one is given. A missing firm row raises "no current record".
void Save(rt::db::Database& db, int32_t height, int32_t width, const std::optional<Picture>& picture);

// Removes the picture, keeping the size; says whether there was a firm row to remove it from.
bool Remove(rt::db::Database& db);

} // namespace FirmLogo
