#pragma once

// A colleague who may write the folder above a folder on the way moves that folder away and puts a link
// in its place, and back, as fast as they can.

#include <QFile>
#include <QString>

#include <atomic>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace test_support {

// While it lives, moves folder to away, puts a link to elsewhere at folder's name, removes it and moves
// folder back, over and over; each round, and so the swapping, ends with folder back at its name.
class FolderSwap {
public:
    FolderSwap(const QString& folder, const QString& away, const QString& elsewhere)
        : real_(QFile::encodeName(folder)), away_(QFile::encodeName(away)),
          elsewhere_(QFile::encodeName(elsewhere)), colleague_([this] {
              while (!stop_) {
                  if (::rename(real_.constData(), away_.constData()) != 0)
                      return;
                  ::symlink(elsewhere_.constData(), real_.constData());
                  // The colleague's own link (where the test may give it to them).
                  if (::geteuid() == 0)
                      (void)!::lchown(real_.constData(), 65534, 65534);
                  ::unlink(real_.constData());
                  ::rename(away_.constData(), real_.constData());
              }
          }) {}
    ~FolderSwap() { Stop(); }
    FolderSwap(const FolderSwap&) = delete;
    FolderSwap& operator=(const FolderSwap&) = delete;

    void Stop() {
        stop_ = true;
        if (colleague_.joinable())
            colleague_.join();
    }

private:
    const QByteArray real_;
    const QByteArray away_;
    const QByteArray elsewhere_;
    std::atomic<bool> stop_{false};
    std::thread colleague_;
};

} // namespace test_support
