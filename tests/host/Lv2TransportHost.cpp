// A small LV2 host built on lilv alone, which reports its transport the way Ardour does: as
// time:Position objects with the frame, speed, tempo, bar, beat in bar and metre but no
// time:beat, and only in the blocks where something changed. It renders raw stereo float
// audio through the plug-in:
//
//   lv2-transport-host BUNDLE URI RATE BLOCK IN.raw OUT.raw [--set ID=VALUE]... [--position
//   BLOCK:FRAME:SPEED:BPM]...
//
// IN.raw and OUT.raw hold interleaved 32-bit floats. --set sends a patch:Set of the
// parameter's normalised value before the first block; --position sends a position at the
// start of that block. Kept apart from JUCE, whose LV2 hosting brings a lilv of its own.
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/patch/patch.h>
#include <lv2/time/time.h>
#include <lv2/urid/urid.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace
{
// The metre every time:Position reports: bar and beat in bar are derived from it, and it is sent
// as well as beatsPerBar and beatUnit, so the host always describes 4/4.
constexpr int beatsPerBar = 4;
constexpr int beatUnit = 4;
// Bytes in each atom buffer, 65536, shared by the input sequence the forge writes and the output
// sequence the plug-in fills.
constexpr size_t eventCapacity = 1 << 16;

// The URID map handed to the plug-in and also used by the host to build its own messages, so both
// sides agree on every number.
struct Urids
{
    std::map<std::string, LV2_URID> ids;

    static LV2_URID Map (LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& ids = static_cast<Urids*> (handle)->ids;
        const auto found = ids.find (uri);

        if (found != ids.end())
            return found->second;

        // Numbers are handed out from 1 in the order URIs are first asked for, so 0, which LV2
        // keeps for "no URID", is never returned; a repeated URI gets its first number back.
        const auto id = (LV2_URID) ids.size() + 1;
        ids.emplace (uri, id);
        return id;
    }

    LV2_URID operator() (const char* uri) { return Map (this, uri); }
};

struct Position
{
    // The index of the block at whose start this position is sent; positions for the same block
    // are all sent, in command-line order.
    long block;
    int64_t frame;
    float speed;
    float bpm;
};

struct Setting
{
    std::string identifier;
    float value;
};

// A buffer of atoms aligned as LV2 wants them.
struct AtomBuffer
{
    // Held as 64-bit words so the sequence starts 8-byte aligned, as atoms require.
    std::vector<uint64_t> words = std::vector<uint64_t> (eventCapacity / sizeof (uint64_t));

    LV2_Atom_Sequence* Sequence() { return reinterpret_cast<LV2_Atom_Sequence*> (words.data()); }
};

// A file that cannot be opened reads as no samples, and trailing bytes short of a whole float are
// dropped; with no samples the block loop never runs and an empty output file is written.
std::vector<float> readRaw (const char* path)
{
    std::ifstream stream (path, std::ios::binary);
    std::vector<char> bytes ((std::istreambuf_iterator<char> (stream)), std::istreambuf_iterator<char>());
    std::vector<float> samples (bytes.size() / sizeof (float));
    std::memcpy (samples.data(), bytes.data(), samples.size() * sizeof (float));
    return samples;
}

int fail (const std::string& message)
{
    std::cerr << "lv2-transport-host: " << message << "\n";
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 7)
        return fail ("usage: BUNDLE URI RATE BLOCK IN.raw OUT.raw [--set ID=VALUE]... "
                     "[--position BLOCK:FRAME:SPEED:BPM]...");

    const std::string bundle = argv[1];
    const std::string uri = argv[2];
    const double rate = std::atof (argv[3]);
    const int blockSize = std::atoi (argv[4]);
    const auto input = readRaw (argv[5]);
    const char* outputPath = argv[6];

    std::vector<Setting> settings;
    std::vector<Position> positions;

    // Options are read in pairs from the seventh argument on; a last option with no value after it
    // is skipped.
    for (int i = 7; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];

        if (option == "--set")
        {
            const auto equals = value.find ('=');
            settings.push_back (
                { value.substr (0, equals), std::strtof (value.c_str() + equals + 1, nullptr) });
        }
        else if (option == "--position")
        {
            Position p{};
            // Each position is four colon-separated fields, for example 150:192000:1:120.
            if (std::sscanf (value.c_str(), "%ld:%ld:%f:%f", &p.block, &p.frame, &p.speed, &p.bpm) != 4)
                return fail ("bad position " + value);
            positions.push_back (p);
        }
        else
        {
            return fail ("unknown option " + option);
        }
    }

    LilvWorld* world = lilv_world_new();
    // The bundle path gets a trailing slash because lilv expects a bundle URI to name a directory.
    LilvNode* bundleUri = lilv_new_file_uri (world, nullptr, (bundle + "/").c_str());
    lilv_world_load_bundle (world, bundleUri);

    LilvNode* pluginUri = lilv_new_uri (world, uri.c_str());
    const LilvPlugin* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (world), pluginUri);

    if (plugin == nullptr)
        return fail ("no plug-in " + uri + " in " + bundle);

    Urids urids;
    LV2_URID_Map map{ &urids, Urids::Map };
    const LV2_Feature mapFeature{ LV2_URID__map, &map };
    // Promises the plug-in that no block exceeds the maxBlockLength option below; the final block
    // may be shorter.
    const LV2_Feature boundedFeature{ LV2_BUF_SIZE__boundedBlockLength, nullptr };

    const int32_t maxBlock = blockSize;
    // The zeroed entry ends the option list, as LV2 requires.
    const LV2_Options_Option options[] = {
        { LV2_OPTIONS_INSTANCE, 0, urids (LV2_BUF_SIZE__maxBlockLength), sizeof (int32_t),
          urids (LV2_ATOM__Int), &maxBlock },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr },
    };
    const LV2_Feature optionsFeature{ LV2_OPTIONS__options, const_cast<LV2_Options_Option*> (options) };
    const LV2_Feature* features[] = { &mapFeature, &boundedFeature, &optionsFeature, nullptr };

    LilvInstance* instance = lilv_plugin_instantiate (plugin, rate, features);

    if (instance == nullptr)
        return fail ("the plug-in did not instantiate");

    // Audio by symbol; the control ports (enabled, freewheeling, latency) at their defaults.
    const auto numPorts = lilv_plugin_get_num_ports (plugin);
    std::vector<float> minimum (numPorts), maximum (numPorts), controls (numPorts);
    // Fills controls with each port's default value; ports without one come back as NaN and are
    // set to 0 below.
    lilv_plugin_get_port_ranges_float (plugin, minimum.data(), maximum.data(), controls.data());

    std::vector<float> in[2], out[2];
    for (int c = 0; c < 2; ++c)
    {
        in[c].resize ((size_t) blockSize);
        out[c].resize ((size_t) blockSize);
    }

    AtomBuffer eventsIn, eventsOut;

    for (uint32_t port = 0; port < numPorts; ++port)
    {
        const std::string symbol =
            lilv_node_as_string (lilv_port_get_symbol (plugin, lilv_plugin_get_port_by_index (plugin, port)));

        if (std::isnan (controls[port]))
            controls[port] = 0.0f;

        // The audio ports are told apart by their last character: audio_in_1 goes to in[0],
        // audio_in_2 to in[1].
        if (symbol == "audio_in_1" || symbol == "audio_in_2")
            lilv_instance_connect_port (instance, port, in[symbol.back() - '1'].data());
        else if (symbol == "audio_out_1" || symbol == "audio_out_2")
            lilv_instance_connect_port (instance, port, out[symbol.back() - '1'].data());
        else if (symbol == "in")
            lilv_instance_connect_port (instance, port, eventsIn.Sequence());
        else if (symbol == "out")
            lilv_instance_connect_port (instance, port, eventsOut.Sequence());
        else
            lilv_instance_connect_port (instance, port, &controls[port]);
    }

    lilv_instance_activate (instance);

    LV2_Atom_Forge forge;
    lv2_atom_forge_init (&forge, &map);

    const auto parameterPrefix = uri + ":";
    const auto frames = (long) (input.size() / 2);
    std::vector<float> output;
    output.reserve (input.size());

    for (long start = 0, block = 0; start < frames; start += blockSize, ++block)
    {
        const auto count = (int) std::min<long> (blockSize, frames - start);

        // Pointing the forge back at the start of the buffer each block discards the previous
        // block's events, so every event is sent exactly once.
        lv2_atom_forge_set_buffer (&forge, reinterpret_cast<uint8_t*> (eventsIn.words.data()), eventCapacity);
        LV2_Atom_Forge_Frame sequence;
        lv2_atom_forge_sequence_head (&forge, &sequence, 0);

        // The settings go out only in the first block, at frame 0 and before any position of that
        // block, so the plug-in starts from them.
        if (block == 0)
        {
            for (const auto& setting : settings)
            {
                LV2_Atom_Forge_Frame object;
                lv2_atom_forge_frame_time (&forge, 0);
                lv2_atom_forge_object (&forge, &object, 0, urids (LV2_PATCH__Set));
                lv2_atom_forge_key (&forge, urids (LV2_PATCH__property));
                // The property URI is the plug-in URI, a colon and the identifier, for example
                // URI:hp_freq.
                lv2_atom_forge_urid (&forge, urids ((parameterPrefix + setting.identifier).c_str()));
                lv2_atom_forge_key (&forge, urids (LV2_PATCH__value));
                lv2_atom_forge_float (&forge, setting.value);
                lv2_atom_forge_pop (&forge, &object);
            }
        }

        for (const auto& p : positions)
        {
            if (p.block != block)
                continue;

            // Bar and beat in bar as Ardour counts them, from the start at a constant tempo.
            const auto beats = (double) p.frame * (double) p.bpm / 60.0 / rate;
            // For example frame 192000 at 120 BPM and 48 kHz is 8 beats, so bar 2 and beat in bar
            // 0; frame 50000 at 132 BPM is about 2.29 beats, so bar 0 and beat 2.29.
            const auto bar = (int64_t) std::floor (beats / beatsPerBar);

            LV2_Atom_Forge_Frame object;
            lv2_atom_forge_frame_time (&forge, 0);
            // No time:beat key is written, so the plug-in has to work out the song position from
            // the frame, bar and beat in bar alone.
            lv2_atom_forge_object (&forge, &object, 0, urids (LV2_TIME__Position));
            lv2_atom_forge_key (&forge, urids (LV2_TIME__frame));
            lv2_atom_forge_long (&forge, p.frame);
            lv2_atom_forge_key (&forge, urids (LV2_TIME__speed));
            lv2_atom_forge_float (&forge, p.speed);
            lv2_atom_forge_key (&forge, urids (LV2_TIME__bar));
            lv2_atom_forge_long (&forge, bar);
            lv2_atom_forge_key (&forge, urids (LV2_TIME__barBeat));
            lv2_atom_forge_float (&forge, (float) (beats - (double) bar * beatsPerBar));
            lv2_atom_forge_key (&forge, urids (LV2_TIME__beatsPerBar));
            lv2_atom_forge_float (&forge, (float) beatsPerBar);
            lv2_atom_forge_key (&forge, urids (LV2_TIME__beatUnit));
            lv2_atom_forge_int (&forge, beatUnit);
            lv2_atom_forge_key (&forge, urids (LV2_TIME__beatsPerMinute));
            lv2_atom_forge_float (&forge, p.bpm);
            lv2_atom_forge_pop (&forge, &object);
        }

        // Closing the sequence frame writes its final size, so the plug-in reads only the events
        // forged for this block.
        lv2_atom_forge_pop (&forge, &sequence);

        // The output sequence offers its whole capacity to the plug-in.
        eventsOut.Sequence()->atom.type = urids (LV2_ATOM__Chunk);
        // Reset every block because after a run the plug-in leaves its own sequence header here; a
        // Chunk of the full size tells it how much room it may write into.
        eventsOut.Sequence()->atom.size = (uint32_t) (eventCapacity - sizeof (LV2_Atom));

        // The interleaved input is split into the two channel buffers; for example with 1000
        // frames and blocks of 256 the fourth block copies only 232 frames.
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < 2; ++c)
                in[c][(size_t) i] = input[(size_t) (2 * (start + i) + c)];

        lilv_instance_run (instance, (uint32_t) count);

        // Output is interleaved back in the same channel order, so the output file has the input's
        // layout and length.
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < 2; ++c)
                output.push_back (out[c][(size_t) i]);
    }

    // The instance is deactivated and freed before the nodes and the world it was created from.
    lilv_instance_deactivate (instance);
    lilv_instance_free (instance);
    lilv_node_free (pluginUri);
    lilv_node_free (bundleUri);
    lilv_world_free (world);

    std::ofstream stream (outputPath, std::ios::binary);
    stream.write (reinterpret_cast<const char*> (output.data()),
                  (std::streamsize) (output.size() * sizeof (float)));
    // The exit status is 0 only when the whole output was written.
    return stream.good() ? 0 : fail (std::string ("cannot write ") + outputPath);
}
