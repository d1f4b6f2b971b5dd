#pragma once
// Marks a struct as a record: a plain struct embedded in components, whose fields are registered
// (VELMORA_REGISTER in its .cpp) and read from content as a JSON object. Declaring one needs nothing else.
#define VELMORA_RECORD static constexpr bool velmoraIsRecord = true
