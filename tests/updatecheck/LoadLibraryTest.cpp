#include "UpdateCheckFixture.h"

#include "updatecheck/Larkspur.h"

#include <dlfcn.h>

#include <memory>

namespace larkspur::testing {
namespace {

// A host that knows the library only by its file: everything through dlsym and the factory.
class LoadedLibrary {
public:
    LoadedLibrary() : handle_(dlopen(LARKSPUR_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibrary() {
        if (handle_)
            dlclose(handle_);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool Loaded() const { return handle_ != nullptr; }
    template <typename Fn> Fn Symbol(const char* name) const {
        return reinterpret_cast<Fn>(dlsym(handle_, name));
    }

private:
    void* handle_;
};

void CollectTrace(void* context, const char* text) {
    static_cast<QStringList*>(context)->append(QString::fromUtf8(text));
}

TEST_F(UpdateCheckTest, HostLoadsTheLibraryAndCreatesObjectsThroughTheFactory) {
    LoadedLibrary library;
    ASSERT_TRUE(library.Loaded()) << dlerror();
    const auto create = library.Symbol<LarkspurCreateObjectFn>("LarkspurCreateObject");
    const auto setTraceSink = library.Symbol<LarkspurSetTraceSinkFn>("LarkspurSetTraceSink");
    ASSERT_NE(create, nullptr);
    ASSERT_NE(setTraceSink, nullptr);

    QStringList hostTraces;
    setTraceSink(&CollectTrace, &hostTraces);
    SetTracing(QStringLiteral("1"));
    EXPECT_EQ(create("Larkspur.Unknown"), nullptr);
    EXPECT_EQ(create(nullptr), nullptr);

    const QString data = NewDatabase();
    std::unique_ptr<_clsMain> main(static_cast<_clsMain*>(create("Larkspur.clsMain")));
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->IsAnUpdateRequired(QStringLiteral("Torvane"), data, QStringLiteral("tvn.mdb"),
                                          kPassword, QStringLiteral("5.0.11"), 11));
    EXPECT_EQ(hostTraces.size(), 7);
    EXPECT_EQ(hostTraces.value(0), QStringLiteral("IsAnUpdateRequired 1.0"));

    std::unique_ptr<_clsADOX> catalogue(static_cast<_clsADOX*>(create("Larkspur.clsADOX")));
    ASSERT_NE(catalogue, nullptr);
    EXPECT_TRUE(catalogue->FindTableVersionWithinDatabase());

    // Failures reach the host as the runtime's error, number and description.
    try {
        main->IsAnUpdateRequired(QStringLiteral("Torvane"), data, QStringLiteral("tvn.mdb"),
                                 QStringLiteral("wrong"), QStringLiteral("5.0.11"), 11);
        FAIL() << "a wrong password was accepted";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), rt::db::errDbNotValidPassword);
    }
    main.reset();
    try {
        catalogue->FindTableVersionWithinDatabase();
        FAIL() << "the catalogue worked without a connection";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), errNoConnection);
        EXPECT_FALSE(e.Description().isEmpty());
    }
    setTraceSink(nullptr, nullptr);
}

} // namespace
} // namespace larkspur::testing
