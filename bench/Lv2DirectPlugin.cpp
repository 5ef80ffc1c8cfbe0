/*
 * Runs one mono LV2 plug-in through lilv. Lv2World loads every installed plug-in's description,
 * and each Lv2DirectPlugin is made from that world. The constructor finds the plug-in by URI,
 * reads its port ranges, instantiates it without host features, points each port at a member
 * buffer by port kind, then activates it. A caller fills CvInput() and then calls Process. The
 * destructor deactivates and frees only an instance that was made.
 */
#include "Lv2DirectPlugin.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kestrin::bench
{
namespace
{
// Owns one lilv URI node and frees it when destroyed; copying is deleted so that the node is freed
// only once.
struct Node
{
    Node (LilvWorld& world, const char* uri)
        : node (lilv_new_uri (&world, uri))
    {
    }
    ~Node() { lilv_node_free (node); }
    Node (const Node&) = delete;
    Node& operator= (const Node&) = delete;

    LilvNode* node;
};
} // namespace

Lv2World::Lv2World()
    : world (lilv_world_new())
{
    lilv_world_load_all (world);
}

Lv2World::~Lv2World()
{
    lilv_world_free (world);
}

Lv2DirectPlugin::Lv2DirectPlugin (LilvWorld& world, const std::string& uri, double sampleRate, int maxBlock,
                                  const std::map<std::string, float>& controls)
    : cv ((size_t) maxBlock)
    , input ((size_t) maxBlock)
    , output ((size_t) maxBlock)
{
    const Node pluginUri (world, uri.c_str());
    const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (&world), pluginUri.node);
    // An unknown URI leaves instance null, so Loaded() reports false.
    if (plugin == nullptr)
        return;

    const Node audioPort (world, LILV_URI_AUDIO_PORT), controlPort (world, LILV_URI_CONTROL_PORT),
        cvPort (world, LILV_URI_CV_PORT), inputPort (world, LILV_URI_INPUT_PORT),
        boundsInSampleRates (world, LV2_CORE__sampleRate);

    const auto ports = lilv_plugin_get_num_ports (plugin);
    std::vector<float> minimum (ports), maximum (ports), defaults (ports);
    // Where a port gives no bound or default, the value is NaN; the loop below checks for this.
    lilv_plugin_get_port_ranges_float (plugin, minimum.data(), maximum.data(), defaults.data());

    // An empty feature list means a plug-in that requires any host feature fails to instantiate.
    const LV2_Feature* noFeatures[] = { nullptr };
    instance = lilv_plugin_instantiate (plugin, sampleRate, noFeatures);
    if (instance == nullptr)
        return;

    // Control values are connected by address: no reallocation after this.
    controlValues.resize (ports);

    for (uint32_t index = 0; index < ports; ++index)
    {
        const auto* port = lilv_plugin_get_port_by_index (plugin, index);
        const auto isInput = lilv_port_is_a (plugin, port, inputPort.node);

        if (lilv_port_is_a (plugin, port, audioPort.node))
        {
            // All audio inputs share one buffer and all audio outputs share another, so only mono
            // audio is kept apart.
            lilv_instance_connect_port (instance, index, isInput ? input.data() : output.data());
        }
        else if (lilv_port_is_a (plugin, port, cvPort.node))
        {
            lilv_instance_connect_port (instance, index, cv.data());
        }
        else if (lilv_port_is_a (plugin, port, controlPort.node))
        {
            const std::string symbol = lilv_node_as_string (lilv_port_get_symbol (plugin, port));
            // A NaN default becomes 0.
            auto value = std::isnan (defaults[index]) ? 0.0f : defaults[index];

            // Bounds given as fractions of the rate are turned into Hz: a maximum of 0.5 at 48000
            // becomes 24000, so a cutoff given in Hz is clamped in Hz.
            if (lilv_port_has_property (plugin, port, boundsInSampleRates.node))
            {
                minimum[index] *= (float) sampleRate;
                maximum[index] *= (float) sampleRate;
            }

            if (const auto given = controls.find (symbol); given != controls.end())
                value = given->second;
            // Values are clamped only when both bounds are known.
            if (! std::isnan (minimum[index]) && ! std::isnan (maximum[index]))
                value = std::clamp (value, minimum[index], maximum[index]);

            controlValues[index] = value;
            // Control outputs take this branch too, so they write into their own slot, which acts
            // as scratch.
            lilv_instance_connect_port (instance, index, &controlValues[index]);
        }
        else
        {
            // A port kind these filters don't have (atom, event): nothing to measure.
            lilv_instance_free (instance);
            // Null makes the destructor skip teardown and makes Loaded() false.
            instance = nullptr;
            return;
        }
    }

    lilv_instance_activate (instance);
}

Lv2DirectPlugin::~Lv2DirectPlugin()
{
    if (instance == nullptr)
        return;

    lilv_instance_deactivate (instance);
    lilv_instance_free (instance);
}

void Lv2DirectPlugin::Process (float* audio, int samples)
{
    // Samples must not exceed maxBlock, the size of each buffer.
    std::memcpy (input.data(), audio, sizeof (float) * (size_t) samples);
    lilv_instance_run (instance, (uint32_t) samples);
    std::memcpy (audio, output.data(), sizeof (float) * (size_t) samples);
}
} // namespace kestrin::bench
