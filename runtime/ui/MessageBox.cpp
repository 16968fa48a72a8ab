#include "runtime/ui/MessageBox.h"

#include "runtime/app/AppInfo.h"

#include <QDebug>

#include <utility>

namespace rt::ui {

namespace {

// Without a window system (the update checker, a console run) a box goes to the log. Nobody can answer,
// so it takes the passive choice: a "try again?" never loops and a "go ahead?" never goes ahead.
class LogMessageBoxService : public MessageBoxService {
public:
    Answer Show(const MessageBoxRequest& request) override {
        qWarning().noquote() << request.title << ":" << request.prompt;
        return PassiveAnswer(request.buttons);
    }
    void Beep() override {}
};

LogMessageBoxService& LogService() {
    static LogMessageBoxService service;
    return service;
}

MessageBoxService*& Installed() {
    static MessageBoxService* service = nullptr;
    return service;
}

} // namespace

std::vector<Answer> AnswersOf(Buttons buttons) {
    switch (buttons) {
    case Buttons::OKOnly:
        return {Answer::OK};
    case Buttons::OKCancel:
        return {Answer::OK, Answer::Cancel};
    case Buttons::AbortRetryIgnore:
        return {Answer::Abort, Answer::Retry, Answer::Ignore};
    case Buttons::YesNoCancel:
        return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::YesNo:
        return {Answer::Yes, Answer::No};
    case Buttons::RetryCancel:
        return {Answer::Retry, Answer::Cancel};
    }
    return {Answer::OK};
}

Answer DefaultAnswer(const MessageBoxRequest& request) {
    const std::vector<Answer> answers = AnswersOf(request.buttons);
    const int index = request.defaultButton - 1;
    return index >= 0 && index < static_cast<int>(answers.size()) ? answers[index] : answers.front();
}

Answer PassiveAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::OKOnly:
        return Answer::OK;
    case Buttons::AbortRetryIgnore:
        return Answer::Ignore;
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::OKCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel:
        return Answer::Cancel;
    }
    return Answer::Cancel;
}

MessageBoxService* SetMessageBoxService(MessageBoxService* service) {
    return std::exchange(Installed(), service);
}

MessageBoxService& CurrentMessageBoxService() {
    return Installed() ? *Installed() : LogService();
}

namespace {
uint64_t boxesShown = 0;
} // namespace

uint64_t BoxesShown() {
    return boxesShown;
}

Answer MsgBox(const QString& prompt, Buttons buttons, Icon icon, const QString& title, int defaultButton) {
    ++boxesShown;
    MessageBoxRequest request;
    request.prompt = prompt;
    request.buttons = buttons;
    request.icon = icon;
    request.title = title.isEmpty() ? ProductName() : title;
    request.defaultButton = defaultButton;
    return CurrentMessageBoxService().Show(request);
}

void Beep() {
    CurrentMessageBoxService().Beep();
}

RecordingMessageBoxService::RecordingMessageBoxService() : previous_(Installed()) {
    SetMessageBoxService(this);
}

RecordingMessageBoxService::~RecordingMessageBoxService() {
    SetMessageBoxService(previous_);
}

Answer RecordingMessageBoxService::Show(const MessageBoxRequest& request) {
    Calls.push_back(request);
    if (!Scripted.empty()) {
        const Answer a = Scripted.front();
        Scripted.pop_front();
        return a;
    }
    return DefaultReply ? *DefaultReply : DefaultAnswer(request);
}

} // namespace rt::ui
