#pragma once

// What the host programs that load Larkspur by its file do alike.

#include "updatecheck/Larkspur.h"

#include <dlfcn.h>

#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace larkspur_host {

// Runs the check on the calling thread with a clsMain made through the factory and released there; says
// "update", "no update", "no object" or "error: <why>".
inline std::string Check(LarkspurCreateObjectFn create, const char* folder, const char* password) {
    std::unique_ptr<larkspur::_clsMain> main(static_cast<larkspur::_clsMain*>(create("Larkspur.clsMain")));
    if (!main)
        return "no object";
    try {
        const bool update = main->IsAnUpdateRequired(QStringLiteral("Torvane"), QString::fromUtf8(folder),
                                                     QStringLiteral("tvn.mdb"), QString::fromUtf8(password),
                                                     QStringLiteral("5.0.11"), 11);
        return update ? "update" : "no update";
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
}

inline // Whether a file of that name is still mapped into the process.
    bool
    Mapped(const char* library) {
    const char* slash = std::strrchr(library, '/');
    const std::string name = slash ? slash + 1 : library;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.size() > name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0 &&
            line[line.size() - name.size() - 1] == '/')
            return true;
    return false;
}

// Loads the library by its file and finds its factory; null (having said why) when either fails.
inline LarkspurCreateObjectFn Load(const char* file, void*& library) {
    library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::cout << "not loaded: " << dlerror() << std::endl;
        return nullptr;
    }
    return reinterpret_cast<LarkspurCreateObjectFn>(dlsym(library, "LarkspurCreateObject"));
}

} // namespace larkspur_host
