// USB identifiers of the pager. The udev rule in packaging/ names the same
// values (lower-case hex); a unit test keeps the two in step.
#pragma once

constexpr unsigned short kPagerVendorId = 0x04D8;
constexpr unsigned short kPagerProductId = 0xF3B1;
