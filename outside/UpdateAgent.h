#pragma once

#include <QString>

#include <cstdint>

// Lets an installed update take over: a program asks at start whether it must quit now. The agent keeps
// its state in the per-user settings (application "Orv", section "Update Agent"): a non-empty value
// under the product's name marks an update waiting to be installed.
class UpdateAgent {
public:
    // Result becomes 1 when the product has a pending update (quit now), otherwise 0. The password is
    // passed for agents that open the database; this one neither keeps nor uses it.
    void RunUpdateCheck(const QString& ProgramFolder, const QString& ProgramFile, const QString& ProductName,
                        const QString& DatabasePath, const QString& Password, int16_t& Result);

    // Records the "Updates" folder beside the database of the last check under "Update Folder". Where the
    // settings refuse it, why: a sentence naming the settings file, why, and what to do; otherwise empty.
    QString SetUpdateFolder();

private:
    QString databasePath_;
};

// The program's one agent, created on first use and kept while the program runs.
UpdateAgent& TheUpdateAgent();

// Where the agent keeps its settings.
inline constexpr char kUpdateAgentApp[] = "Orv";
inline constexpr char kUpdateAgentSection[] = "Update Agent";
