# The one place that holds the version and the build number.
set(MEROVIN_VERSION "1.0.0")
set(MEROVIN_BUILD_NUMBER "1")
set(MEROVIN_COMPANY_NAME "Merovin" CACHE STRING "Company field of the version resource")
set(MEROVIN_LEGAL_COPYRIGHT "Copyright (C) Merovin" CACHE STRING "Legal notice of the version resource")
