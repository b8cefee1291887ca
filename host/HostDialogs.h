// Host alerts: message boxes owned by the frame, with fixed buttons per alert id.
#pragma once

#include <cstdint>

#include "host/HostTypes.h"

namespace Host {

// The alert text := each non-empty string followed by a line feed.
void SetAlertText(const LengthPrefixedString* s1, const LengthPrefixedString* s2,
                  const LengthPrefixedString* s3, const LengthPrefixedString* s4);
// 131 OK; 132 Yes/No (No default): Yes 2, No 1; 133 Yes/No (Yes default): Yes 1, No 2;
// 134, 135, 136 Yes/No/Cancel with the default on Yes, No, Cancel; 158 OK; 160 OK without
// icon. Any other id shows nothing and gives 0.
std::int32_t Alert(std::int32_t id, std::int32_t unused);
// OK and Yes 1, Cancel 2, No 3, anything else 0.
std::int32_t MapAlertButton(std::int32_t windowsButton);

} // namespace Host
