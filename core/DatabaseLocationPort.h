#pragma once

// The database location dialog as the database code sees it.

namespace core {

enum class DatabaseLocationResult { Confirmed, Cancelled };

class DatabaseLocationPort {
public:
    virtual ~DatabaseLocationPort() = default;
    // Shows the dialog modally. On Confirmed, gDatabasePath holds the path the user confirmed.
    virtual DatabaseLocationResult ShowModal() = 0;
};

// The dialog in use (not owned); nullptr when none is installed, which counts as cancelled.
void SetDatabaseLocationPort(DatabaseLocationPort* port);
DatabaseLocationPort* DatabaseLocation();

} // namespace core
