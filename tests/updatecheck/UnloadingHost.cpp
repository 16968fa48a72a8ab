// A host that waits for its checking threads as Python's Thread.join and QThread::wait do: each thread
// says it is over from a key destructor of the host's own, made before the library's, so it is told
// before the system thread has run the library's key destructors; the host unloads Larkspur at once.
//   <host> <liblarkspur> <password> <rounds> <folder>...
// Each round loads Larkspur, runs a check on a thread per folder at once, each on the tvn.mdb in its folder,
// releases each clsMain on its thread, and unloads the library as soon as every thread has said it is over;
// it then joins the threads and looks that nothing of the library is left mapped. It prints "rounds: <n>"
// and ends with 0 when every round went through.

#include "tests/updatecheck/HostSteps.h"
#include "updatecheck/Larkspur.h"

#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

sem_t gOver;
pthread_key_t gOverKey;
std::atomic<unsigned> gLinger{0};
std::atomic<bool> gUnloading{false};

void SayOver(void*) {
    ::sem_post(&gOver);
    // What the host's thread still does of its own after telling, while the host unloads the library: of
    // a varying length, so that the library's destructors, when it leaves any, meet the unload at every
    // point of it.
    while (!gUnloading.load())
        std::this_thread::yield();
    const unsigned spins = gLinger.fetch_add(7919) % 40000;
    volatile unsigned spun = 0;
    while (spun < spins)
        spun = spun + 1;
}

struct Job {
    LarkspurCreateObjectFn create = nullptr;
    std::string folder;
    const char* password = "";
    std::string said;
};

void* Check(void* arg) {
    auto* job = static_cast<Job*>(arg);
    ::pthread_setspecific(gOverKey, job);
    job->said = larkspur_host::Check(job->create, job->folder.c_str(), job->password);
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: host <library> <password> <rounds> <folder>...\n";
        return 2;
    }
    const int rounds = std::atoi(argv[3]);
    const int threads = argc - 4;
    // Before the library makes its own: the system runs key destructors in the order of the keys.
    if (::pthread_key_create(&gOverKey, &SayOver) != 0 || ::sem_init(&gOver, 0, 0) != 0)
        return 1;
    for (int round = 0; round < rounds; ++round) {
        void* library = nullptr;
        const LarkspurCreateObjectFn create = larkspur_host::Load(argv[1], library);
        if (!create)
            return 1;
        std::vector<Job> jobs(static_cast<size_t>(threads));
        std::vector<pthread_t> ids(static_cast<size_t>(threads));
        for (int i = 0; i < threads; ++i) {
            jobs[size_t(i)] = Job{create, argv[4 + i], argv[2], {}};
            if (::pthread_create(&ids[size_t(i)], nullptr, &Check, &jobs[size_t(i)]) != 0)
                return 1;
        }
        for (int i = 0; i < threads; ++i)
            while (::sem_wait(&gOver) != 0 && errno == EINTR) {
            }
        gUnloading.store(true);
        if (dlclose(library) != 0) {
            std::cout << "not unloaded: " << dlerror() << std::endl;
            return 1;
        }
        for (pthread_t id : ids)
            ::pthread_join(id, nullptr);
        gUnloading.store(false);
        if (larkspur_host::Mapped(argv[1])) {
            std::cout << "round " << round << ": the library is still mapped" << std::endl;
            return 1;
        }
        for (const Job& job : jobs) {
            if (job.said.rfind("error", 0) == 0 || job.said == "no object") {
                std::cout << "round " << round << ": " << job.said << std::endl;
                return 1;
            }
        }
    }
    std::cout << "rounds: " << rounds << std::endl;
    return 0;
}
