#pragma once

#include "updatecheck/Larkspur.h"

namespace larkspur {

// The version table in the database of the thread's connection.
class LARKSPUR_EXPORT clsADOX : public _clsADOX {
public:
    clsADOX() = default;
    ~clsADOX() override = default;
    clsADOX(const clsADOX&) = delete;
    clsADOX& operator=(const clsADOX&) = delete;

    // True when tblVersion exists already, or another check made it meanwhile; otherwise creates it,
    // stamps the caller's version and returns false. Needs the connection that IsAnUpdateRequired opened
    // on this thread.
    bool FindTableVersionWithinDatabase() override;

private:
    static bool VersionTableFound();
    static void CreateVersionTable();
};

} // namespace larkspur
