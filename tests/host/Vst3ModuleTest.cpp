// The VST3 factory as a host reads it straight from the module: class IDs, subcategories
// and the SDK version string, which JUCE's hosting layer does not surface.
#include "HostEnvironment.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <array>
#include <dlfcn.h>

namespace
{
using Bytes = std::array<unsigned char, 16>;

// Packs four 32-bit words into 16 bytes, each most significant byte first: 0xABCDEF01 becomes AB
// CD EF 01, the layout the class IDs are compared in below.
Bytes uidBytes (uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    Bytes bytes{};
    const uint32_t words[] = { a, b, c, d };
    for (size_t w = 0; w < 4; ++w)
        for (size_t i = 0; i < 4; ++i)
            bytes[w * 4 + i] = (unsigned char) (words[w] >> (24 - 8 * i));
    return bytes;
}

// Copies the 16 raw bytes of a TUID so it compares with the arrays from uidBytes.
Bytes toBytes (const Steinberg::TUID id)
{
    Bytes bytes{};
    std::memcpy (bytes.data(), id, bytes.size());
    return bytes;
}

// Opens the bundle's Linux x86-64 binary directly, calls its entry point and keeps the factory it
// returns; factory stays null when any step fails.
class LoadedModule
{
public:
    explicit LoadedModule (const juce::File& bundle)
    {
        const auto binary = bundle.getChildFile ("Contents/x86_64-linux")
                                .getChildFile (bundle.getFileNameWithoutExtension() + ".so");
        // RTLD_NOW resolves every symbol at load, so a missing one fails here; RTLD_LOCAL keeps
        // the module's symbols out of the global namespace.
        handle = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            return;

        using EntryFn = bool (*) (void*);
        using FactoryFn = Steinberg::IPluginFactory* (*) ();
        auto entry = reinterpret_cast<EntryFn> (dlsym (handle, "ModuleEntry"));
        auto getFactory = reinterpret_cast<FactoryFn> (dlsym (handle, "GetPluginFactory"));

        // ModuleEntry must succeed before the factory is asked for; if it returns false the
        // factory is never fetched.
        if (entry != nullptr && entry (handle) && getFactory != nullptr)
            factory = getFactory();
    }

    ~LoadedModule()
    {
        // The factory is released before ModuleExit and dlclose, while its code is still mapped.
        if (factory != nullptr)
            factory->release();

        if (handle != nullptr)
        {
            if (auto exit = reinterpret_cast<bool (*)()> (dlsym (handle, "ModuleExit")))
                exit();
            dlclose (handle);
        }
    }

    void* handle = nullptr;
    Steinberg::IPluginFactory* factory = nullptr;
};
} // namespace

TEST (Vst3Module, FactoryClassesAndIdentifiers)
{
    LoadedModule module (kestrin::test::builtBundle());
    ASSERT_NE (module.factory, nullptr) << dlerror();

    Steinberg::PFactoryInfo info{};
    ASSERT_EQ (module.factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "Kestrin");

    // The second interface of the factory carries subcategories and the SDK version.
    const Steinberg::TUID factory2Id = INLINE_UID (0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
    // queryInterface hands back a reference of its own, released once the classes have been read.
    Steinberg::IPluginFactory2* factory2 = nullptr;
    ASSERT_EQ (module.factory->queryInterface (factory2Id, reinterpret_cast<void**> (&factory2)),
               Steinberg::kResultOk);

    // Manufacturer code "Qvta" and plug-in code "Zor8", big-endian.
    const auto processorId = uidBytes (0xABCDEF01, 0x9182FAEB, 0x51767461, 0x5A6F7238);
    const auto controllerId = uidBytes (0xABCDEF01, 0x1234ABCD, 0x51767461, 0x5A6F7238);
    bool sawProcessor = false, sawController = false;

    // Only classes of the two categories checked below are looked at; any others are skipped.
    for (Steinberg::int32 i = 0; i < factory2->countClasses(); ++i)
    {
        Steinberg::PClassInfo2 classInfo{};
        ASSERT_EQ (factory2->getClassInfo2 (i, &classInfo), Steinberg::kResultOk);
        const auto id = toBytes (classInfo.cid);

        if (std::string (classInfo.category) == "Audio Module Class")
        {
            sawProcessor = true;
            EXPECT_EQ (id, processorId);
            EXPECT_STREQ (classInfo.name, "Kestrin Tavrelo Filter");
            EXPECT_STREQ (classInfo.subCategories, "Fx|Filter");
            EXPECT_STREQ (classInfo.version, "1.0.0");
            EXPECT_STREQ (classInfo.sdkVersion, "VST 3.8.0");
        }
        else if (std::string (classInfo.category) == "Component Controller Class")
        {
            sawController = true;
            EXPECT_EQ (id, controllerId);
        }
    }

    factory2->release();
    // Both classes must be present, not merely correct when found.
    EXPECT_TRUE (sawProcessor);
    EXPECT_TRUE (sawController);
}
