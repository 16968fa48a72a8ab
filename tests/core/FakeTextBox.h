#pragma once

#include "core/TextBoxPort.h"

// A text box that remembers its text and its last selection.
struct FakeTextBox : core::TextBoxPort {
    explicit FakeTextBox(QString t = QString()) : text(std::move(t)) {}
    QString Text() const override { return text; }
    void SetText(const QString& t) override {
        text = t;
        ++setCount;
    }
    void Select(int start, int length) override {
        selStart = start;
        selLength = length;
    }
    QString text;
    int setCount = 0;
    int selStart = -1;
    int selLength = -1;
};
