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
        : real_(QFile::encodeName(folder)), away_(QFile::encodeName(away)), aside_(real_ + ".link"),
          elsewhere_(QFile::encodeName(elsewhere)), colleague_([this] {
              while (!stop_) {
                  if (::rename(real_.constData(), away_.constData()) != 0)
                      return;
                  // The colleague's own link, theirs from the moment it stands at the name (where the test
                  // may give it to them): made aside, given away, then renamed into place.
                  if (::geteuid() == 0) {
                      ::symlink(elsewhere_.constData(), aside_.constData());
                      (void)!::lchown(aside_.constData(), 65534, 65534);
                      ::rename(aside_.constData(), real_.constData());
                  } else {
                      ::symlink(elsewhere_.constData(), real_.constData());
                  }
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
    const QByteArray aside_;
    const QByteArray elsewhere_;
    std::atomic<bool> stop_{false};
    std::thread colleague_;
};

} // namespace test_support
