/*
 * Embeds a VST3 editor by going past JUCE's hosting into the loaded module. The constructor finds
 * the hosted IComponent and takes a second handle on the module with dlopen. It asks the module's
 * factory for a fresh edit controller and connects that controller to the component. It then
 * attaches the controller's view to the parent X window without setting any frame. Parts owns
 * every object obtained on the way, so a constructor that stops at any step leaves only what it
 * reached for the destructor. Error stays empty only when every step succeeded.
 */
#include "ViewWithoutRunLoop.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <dlfcn.h>

namespace kestrin::host
{
using namespace Steinberg;

struct ViewWithoutRunLoop::Parts
{
    void* module = nullptr;
    IPluginFactory* factory = nullptr;
    Vst::IEditController* controller = nullptr;
    Vst::IConnectionPoint* controllerConnection = nullptr;
    Vst::IConnectionPoint* componentConnection = nullptr;
    IPlugView* view = nullptr;
    bool attached = false;

    // Teardown runs in reverse order of acquisition: the view is removed before it is released,
    // and the connection is disconnected before it is released. The controller is terminated
    // before its release. The module is closed last, since every object above came from code
    // inside it.
    ~Parts()
    {
        if (attached)
            view->removed();

        if (view != nullptr)
            view->release();

        if (controllerConnection != nullptr)
        {
            if (componentConnection != nullptr)
                controllerConnection->disconnect (componentConnection);

            controllerConnection->release();
        }

        if (componentConnection != nullptr)
            componentConnection->release();

        if (controller != nullptr)
        {
            controller->terminate();
            controller->release();
        }

        if (factory != nullptr)
            factory->release();

        if (module != nullptr)
            dlclose (module);
    }
};

ViewWithoutRunLoop::ViewWithoutRunLoop (juce::AudioPluginInstance& plugin, const juce::File& bundle,
                                        unsigned long parentWindow)
    : parts (std::make_unique<Parts>())
{
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        // found stays null unless getExtensions visits a VST3 client, which the check below turns
        // into an error.
        void visitVST3Client (const VST3Client& client) override { found = client.getIComponentPtr(); }
        Vst::IComponent* found = nullptr;
    } finder;
    plugin.getExtensions (finder);
    auto* component = finder.found;
    if (component == nullptr)
    {
        error = "the plug-in is not a VST3 component";
        return;
    }

    // The hosted module is loaded already: this only takes another reference to it.
    const auto binary = bundle.getChildFile ("Contents/x86_64-linux")
                            .getChildFile (bundle.getFileNameWithoutExtension() + ".so");
    // With RTLD_NOLOAD this returns null when the binary is not loaded yet, and that ends in the
    // factory error. For example, Foo.vst3 is looked up as Foo.vst3/Contents/x86_64-linux/Foo.so.
    parts->module = dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD);
    auto getFactory =
        parts->module != nullptr
            ? reinterpret_cast<IPluginFactory* (*) ()> (dlsym (parts->module, "GetPluginFactory"))
            : nullptr;
    parts->factory = getFactory != nullptr ? getFactory() : nullptr;
    if (parts->factory == nullptr)
    {
        error = "the module's factory is not reachable";
        return;
    }

    TUID controllerClass{};
    void* controller = nullptr;
    if (component->getControllerClassId (controllerClass) != kResultOk ||
        parts->factory->createInstance (controllerClass, Vst::IEditController::iid, &controller) != kResultOk)
    {
        error = "the factory made no edit controller";
        return;
    }

    parts->controller = static_cast<Vst::IEditController*> (controller);
    // The controller is initialized with no host context.
    parts->controller->initialize (nullptr);
    parts->controller->queryInterface (Vst::IConnectionPoint::iid, (void**) &parts->controllerConnection);
    component->queryInterface (Vst::IConnectionPoint::iid, (void**) &parts->componentConnection);
    // A controller connection that was obtained is still released by Parts even when the
    // component's connection is missing or the connect fails.
    if (parts->controllerConnection == nullptr || parts->componentConnection == nullptr ||
        parts->controllerConnection->connect (parts->componentConnection) != kResultOk)
    {
        error = "the controller does not connect to the component";
        return;
    }

    parts->view = parts->controller->createView (Vst::ViewType::kEditor);
    if (parts->view == nullptr)
    {
        error = "the controller made no editor view";
        return;
    }

    // attached is true only for kResultTrue, so the destructor calls removed only on a view that
    // did attach.
    parts->attached = parts->view->attached (reinterpret_cast<void*> (parentWindow),
                                             kPlatformTypeX11EmbedWindowID) == kResultTrue;
    if (! parts->attached)
        error = "the view did not attach to the parent window";
}

ViewWithoutRunLoop::~ViewWithoutRunLoop() = default;

// Returns an empty rectangle when there is no view or getSize fails. Otherwise it converts the
// edges to a position with width and height.
juce::Rectangle<int> ViewWithoutRunLoop::Size() const
{
    ViewRect rect;
    if (parts->view == nullptr || parts->view->getSize (&rect) != kResultOk)
        return {};

    return { rect.left, rect.top, rect.getWidth(), rect.getHeight() };
}
} // namespace kestrin::host
