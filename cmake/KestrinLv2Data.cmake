# Completes the LV2 data that JUCE's LV2 client writes into the bundle (dsp.ttl) with what the
# client cannot say. Run after the client's helper has written the file:
#   cmake -DTTL=<bundle>/dsp.ttl -DMAINTAINER_EMAIL=<address> -P KestrinLv2Data.cmake
# - The plug-in's class: the client calls every effect a plain lv2:Plugin, and hosts sort
#   their plug-in lists by class.
# - The maintainer's address as a mailto: IRI: the client writes the bare e-mail define
#   between angle brackets, which readers take for a path relative to the file.
# - The mode steps without a name: the client labels every step of a discrete parameter, and
#   a mode parameter reserves more steps than it has modes; those steps' texts are empty.
cmake_minimum_required(VERSION 3.22)

if(NOT EXISTS "${TTL}")
    message(FATAL_ERROR "no LV2 data at ${TTL}")
endif()

file(READ "${TTL}" data)

if(NOT data MATCHES "lv2:FilterPlugin")
    set(before "${data}")
    string(REPLACE "\ta lv2:Plugin ;\n\tdoap:name" "\ta lv2:FilterPlugin , lv2:Plugin ;\n\tdoap:name" data "${data}")

    if(data STREQUAL before)
        message(FATAL_ERROR "the plug-in's class is not where JUCE's LV2 client used to write it")
    endif()
endif()

string(REGEX REPLACE "foaf:mbox <[^>]*>" "foaf:mbox <mailto:${MAINTAINER_EMAIL}>" data "${data}")
string(REGEX REPLACE ", \\[\n\t\trdfs:label \"\" ;\n\t\trdf:value [^ ;\n]+ ;\n\t\\]" "" data "${data}")

file(WRITE "${TTL}" "${data}")
