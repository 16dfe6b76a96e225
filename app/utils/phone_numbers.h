#pragma once

// Phone number rules in one include: dial codes of countries and E.164 normalisation.
#include "app/utils/dial_code.h"
#include "app/utils/phone_match.h"
