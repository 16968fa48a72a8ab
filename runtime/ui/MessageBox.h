#pragma once

#include <QString>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace rt::ui {

enum class Buttons { OKOnly, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBoxRequest {
    QString prompt;
    Buttons buttons = Buttons::OKOnly;
    Icon icon = Icon::None;
    QString title;
    int defaultButton = 1; // 1, 2 or 3: which of the buttons, from the left
};

// The answers a box of these buttons can give, left to right.
std::vector<Answer> AnswersOf(Buttons buttons);
// The answer of the default button (the first one when defaultButton is out of range).
Answer DefaultAnswer(const MessageBoxRequest& request);
// The answer that commits to nothing: No, Cancel or Ignore, whichever the box has (Cancel before No);
// OK for a box with OK alone.
Answer PassiveAnswer(Buttons buttons);

// Shows boxes and beeps. The Qt implementation lives in torvane_runtime_widgets; without one installed,
// boxes go to the log and answer with the passive choice, as nobody is there to choose.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual Answer Show(const MessageBoxRequest& request) = 0;
    virtual void Beep() = 0;
};

// Installs the service (not owned; it must outlive its use). nullptr restores the default. Returns the
// service installed before, nullptr for the default, so a caller can put it back.
MessageBoxService* SetMessageBoxService(MessageBoxService* service);
MessageBoxService& CurrentMessageBoxService();

// An empty title shows the product name.
Answer MsgBox(const QString& prompt, Buttons buttons = Buttons::OKOnly, Icon icon = Icon::None,
              const QString& title = QString(), int defaultButton = 1);
void Beep();
// How many boxes MsgBox has shown in this run: two readings tell whether anything between them failed
// aloud.
uint64_t BoxesShown();

// Test fake: records every box, answers from a script, then with DefaultReply (or, when that is unset,
// the box's own default button). Installs itself while it lives.
class RecordingMessageBoxService : public MessageBoxService {
public:
    RecordingMessageBoxService();
    ~RecordingMessageBoxService() override;
    RecordingMessageBoxService(const RecordingMessageBoxService&) = delete;
    RecordingMessageBoxService& operator=(const RecordingMessageBoxService&) = delete;

    Answer Show(const MessageBoxRequest& request) override;
    void Beep() override { ++BeepCount; }

    void Script(Answer answer) { Scripted.push_back(answer); }

    std::vector<MessageBoxRequest> Calls;
    std::deque<Answer> Scripted;
    std::optional<Answer> DefaultReply;
    int BeepCount = 0;

private:
    MessageBoxService* previous_;
};

} // namespace rt::ui
