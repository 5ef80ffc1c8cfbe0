// The saved state: one "settings" element with every parameter's normalised value and a few
// descriptive fields, in JUCE's binary XML container.
#include "AudioProcessorKestrin.h"
#include "NumberText.h"
#include "SafeXmlText.h"

#include <cmath>
#include <ctime>

namespace juce
{
namespace
{
constexpr auto stateTag = "settings";
constexpr auto pluginName = "Kestrin Tavrelo Filter";
constexpr int stateVersion = 293;

String utcTimestamp()
{
    const auto now = std::time (nullptr);
    std::tm utc{};
    gmtime_r (&now, &utc);

    char text[30] = {};
    std::strftime (text, sizeof (text), "%FT%TZ", &utc);
    return text;
}

// The host's rate without its fraction; a rate no host could mean is written as 0.
int64 wholeSampleRate (double rate)
{
    return std::isfinite (rate) && std::abs (rate) < 1.0e15 ? (int64) rate : 0;
}
} // namespace

String AudioProcessorKestrin::DescribeHostApplication (const String& hostPath)
{
    const auto path = hostPath.replaceCharacter ('\\', '/');
    StringArray components;

    for (int start = 0; start < path.length();)
    {
        const auto slash = path.indexOfChar (start, '/');
        const auto end = slash < 0 ? path.length() : slash;
        components.add (path.substring (start, end));
        start = end + 1;
    }

    const auto n = components.size();
    if (n < 2)
        return {};

    const auto first = std::max (std::min (n / 2, n - 1), 1);
    StringArray tail;
    for (int i = first; i < n; ++i)
        tail.add (components[i]);

    return tail.joinIntoString ("/");
}

void AudioProcessorKestrin::getStateInformation (MemoryBlock& destData)
{
    XmlElement settings (stateTag);

    stateAttributes["plugin"] = pluginName;
    stateAttributes["pluginversion"] = String (stateVersion);
    stateAttributes["date_modified"] = utcTimestamp();
    stateAttributes["daw"] =
        DescribeHostApplication (File::getSpecialLocation (File::hostApplicationPath).getFullPathName());
    stateAttributes["samplerate"] = String (wholeSampleRate (getSampleRate()));
    stateAttributes["username"] = SystemStats::getFullUserName();

    for (auto* parameter : getParameters())
    {
        if (auto* withID = dynamic_cast<AudioProcessorParameterWithID*> (parameter))
        {
            settings.setAttribute (withID->getParameterID(),
                                   String (kestrin::formatFixed ((double) parameter->getValue(), 4)));
            stateAttributes.erase (withID->getParameterID());
        }
    }

    for (const auto& [name, value] : stateAttributes)
        settings.setAttribute (name, value);

    copyXmlToBinary (settings, destData);
}

void AudioProcessorKestrin::setStateInformation (const void* data, int sizeInBytes)
{
    if (auto settings = kestrin::XmlFromSafeBinary (data, sizeInBytes);
        settings != nullptr && settings->hasTagName (stateTag))
    {
        // A VST3 host reads the values back after it restored a state. An LV2 host expects to
        // be told: JUCE's LV2 client sends every change reported to the processor's listeners
        // to the host as a patch:Set in the next block, which is what updates the host's own
        // controls after a session is reopened.
        const bool announce = wrapperType == wrapperType_LV2;

        for (auto* parameter : getParameters())
        {
            if (auto* withID = dynamic_cast<AudioProcessorParameterWithID*> (parameter))
            {
                const auto loaded = (float) settings->getDoubleAttribute (withID->getParameterID(),
                                                                          (double) parameter->getValue());
                parameter->setValue (loaded > 0.0f ? std::min (loaded, 1.0f) : 0.0f);

                if (announce)
                    parameter->sendValueChangedMessageToListeners (parameter->getValue());
            }
        }

        stateAttributes.clear();

        for (int i = 0; i < settings->getNumAttributes(); ++i)
        {
            const auto& name = settings->getAttributeName (i);
            const auto& value = settings->getAttributeValue (i);

            // JUCE's parser lets through names that no XML writer may write back.
            if (name.isNotEmpty() && value.isNotEmpty() && XmlElement::isValidXmlName (name))
                stateAttributes[name] = value;
        }
    }

    RequestRecalculation();
}
} // namespace juce
