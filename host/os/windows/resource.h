/*
 * Defines the integer identifier of the application icon resource.
 */
#pragma once

#define IDI_APP_ICON 101
