# The deployment settings of the build: the hosts of the cloud services and the project's client
# settings. Each is a cache entry; MEROVIN_DEPLOYMENT_FILE names a JSON object that fills all of them (a
# key left out is empty). A build with no settings talks to the local sandbox; a build with any setting
# needs every required one. Secrets are never printed, not even in an error.
set(MEROVIN_DEPLOYMENT_FILE "" CACHE FILEPATH "JSON file of the deployment settings; empty: the local sandbox")
option(MEROVIN_REQUIRE_DEPLOYMENT "Refuse to configure without a complete deployment file" OFF)

# key in the file : cache entry : kind (url, base, host, text, secret, pem) : required or optional
set(_merovin_deployment_settings
  "backendHost:MEROVIN_BACKEND_HOST:url:required"
  "webHost:MEROVIN_WEB_HOST:url:required"
  "passApiHost:MEROVIN_PASS_API_HOST:url:required"
  "passPageHost:MEROVIN_PASS_PAGE_HOST:host:required"
  "passHost:MEROVIN_DEFAULT_PASS_HOST:host:required"
  "firebaseProjectId:MEROVIN_FIREBASE_PROJECT_ID:text:required"
  "firebaseApiKey:MEROVIN_FIREBASE_API_KEY:secret:required"
  "firebaseStorageBucket:MEROVIN_FIREBASE_STORAGE_BUCKET:text:required"
  "searchApplicationId:MEROVIN_SEARCH_APPLICATION_ID:text:required"
  "searchApiKey:MEROVIN_SEARCH_API_KEY:secret:required"
  "googleClientId:MEROVIN_GOOGLE_CLIENT_ID:text:required"
  "googleClientSecret:MEROVIN_GOOGLE_CLIENT_SECRET:secret:optional"
  "appleClientId:MEROVIN_APPLE_CLIENT_ID:text:required"
  "readerKek:MEROVIN_LTPK_KEK:secret:optional"
  "readerIv:MEROVIN_LTPK_IV:secret:optional"
  "samplePassTypeId:MEROVIN_SAMPLE_PASS_TYPE_ID:text:optional"
  "website:MEROVIN_DEPLOYMENT_WEBSITE:url:optional"
  "enrollHost:MEROVIN_ENROLL_HOST:host:required"
  "geocoderHost:MEROVIN_GEOCODER_HOST:base:optional"
  "whatsAppChatLink:MEROVIN_WHATSAPP_CHAT_LINK:base:optional"
  "cameraCaFile:MEROVIN_CAMERA_CA_FILE:pem:optional")

set(_merovin_deployment_keys "")
foreach(setting IN LISTS _merovin_deployment_settings)
  string(REPLACE ":" ";" fields "${setting}")
  list(GET fields 0 key)
  list(GET fields 1 entry)
  list(APPEND _merovin_deployment_keys ${key})
  set(${entry} "" CACHE STRING "Deployment setting '${key}'")
  mark_as_advanced(${entry})
endforeach()
list(JOIN _merovin_deployment_keys ", " _merovin_deployment_key_list)

if(MEROVIN_DEPLOYMENT_FILE)
  if(NOT EXISTS "${MEROVIN_DEPLOYMENT_FILE}")
    message(FATAL_ERROR "The deployment file ${MEROVIN_DEPLOYMENT_FILE} does not exist. Copy "
      "deploy/deployment.sample.json there and fill in: ${_merovin_deployment_key_list}.")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${MEROVIN_DEPLOYMENT_FILE}")
  file(READ "${MEROVIN_DEPLOYMENT_FILE}" _merovin_deployment_json)
  string(JSON _type ERROR_VARIABLE _error TYPE "${_merovin_deployment_json}")
  if(_error OR NOT _type STREQUAL "OBJECT")
    message(FATAL_ERROR "The deployment file ${MEROVIN_DEPLOYMENT_FILE} is not a JSON object.")
  endif()
  string(JSON _count LENGTH "${_merovin_deployment_json}")
  if(_count GREATER 0)
    math(EXPR _last "${_count} - 1")
    foreach(index RANGE ${_last})
      string(JSON member MEMBER "${_merovin_deployment_json}" ${index})
      if(NOT member IN_LIST _merovin_deployment_keys)
        message(FATAL_ERROR "The deployment file ${MEROVIN_DEPLOYMENT_FILE} has an unknown setting '${member}'; "
          "the settings are: ${_merovin_deployment_key_list}.")
      endif()
    endforeach()
  endif()
  foreach(setting IN LISTS _merovin_deployment_settings)
    string(REPLACE ":" ";" fields "${setting}")
    list(GET fields 0 key)
    list(GET fields 1 entry)
    list(GET fields 2 kind)
    string(JSON value ERROR_VARIABLE _error GET "${_merovin_deployment_json}" ${key})
    if(_error)
      set(value "")
    endif()
    # A file named in the settings is found beside the deployment file.
    if(kind STREQUAL "pem" AND NOT value STREQUAL "" AND NOT IS_ABSOLUTE "${value}")
      get_filename_component(_folder "${MEROVIN_DEPLOYMENT_FILE}" DIRECTORY)
      set(value "${_folder}/${value}")
    endif()
    set(${entry} "${value}" CACHE STRING "Deployment setting '${key}'" FORCE)
  endforeach()
  set(_MEROVIN_DEPLOYMENT_FROM_FILE ON CACHE INTERNAL "The deployment entries came from a file")
elseif(_MEROVIN_DEPLOYMENT_FROM_FILE)
  # The file was dropped: so are the values it gave, or the build would stay on that deployment.
  foreach(setting IN LISTS _merovin_deployment_settings)
    string(REPLACE ":" ";" fields "${setting}")
    list(GET fields 0 key)
    list(GET fields 1 entry)
    set(${entry} "" CACHE STRING "Deployment setting '${key}'" FORCE)
  endforeach()
  set(_MEROVIN_DEPLOYMENT_FROM_FILE OFF CACHE INTERNAL "The deployment entries came from a file")
endif()
if(NOT MEROVIN_DEPLOYMENT_FILE AND MEROVIN_REQUIRE_DEPLOYMENT)
  message(FATAL_ERROR "This preset builds for a real deployment and needs its settings: set "
    "MEROVIN_DEPLOYMENT_FILE to a copy of deploy/deployment.sample.json holding ${_merovin_deployment_key_list}.")
endif()

# Any setting makes a build for a deployment; then every required one must be there and well formed.
set(_merovin_deployment_given OFF)
foreach(setting IN LISTS _merovin_deployment_settings)
  string(REPLACE ":" ";" fields "${setting}")
  list(GET fields 1 entry)
  if(NOT "${${entry}}" STREQUAL "")
    set(_merovin_deployment_given ON)
  endif()
endforeach()
set(_missing "")
set(_malformed "")
foreach(setting IN LISTS _merovin_deployment_settings)
  string(REPLACE ":" ";" fields "${setting}")
  list(GET fields 0 key)
  list(GET fields 1 entry)
  list(GET fields 2 kind)
  list(GET fields 3 need)
  set(value "${${entry}}")
  if(value STREQUAL "")
    if(_merovin_deployment_given AND need STREQUAL "required")
      list(APPEND _missing ${key})
    endif()
  elseif(value MATCHES "[\"\\\\\n\r\t]")
    list(APPEND _malformed "${key} (quotes, backslashes and line breaks are not allowed)")
  elseif(kind STREQUAL "url" AND NOT value MATCHES "^https://[^/?#@ ]+$")
    list(APPEND _malformed "${key} (https://host[:port], nothing after it)")
  elseif(kind STREQUAL "base" AND NOT value MATCHES "^https://[^/?#@ ]+(/[^?#@ ]*[^/?#@ ])?$")
    list(APPEND _malformed "${key} (https://host[:port][/path], no trailing slash)")
  elseif(kind STREQUAL "host" AND NOT value MATCHES "^[A-Za-z0-9.-]+(:[0-9]+)?$")
    list(APPEND _malformed "${key} (a host name without scheme or path)")
  elseif(kind STREQUAL "pem")
    set(_pem "")
    if(EXISTS "${value}" AND NOT IS_DIRECTORY "${value}")
      file(READ "${value}" _pem LIMIT 1048576)
    endif()
    if(NOT _pem MATCHES "-----BEGIN CERTIFICATE-----")
      list(APPEND _malformed "${key} (a readable PEM file of certificates)")
    endif()
  endif()
endforeach()
if(_missing OR _malformed)
  set(_where "the deployment settings")
  if(MEROVIN_DEPLOYMENT_FILE)
    set(_where "${MEROVIN_DEPLOYMENT_FILE}")
  endif()
  set(_text "")
  if(_missing)
    list(JOIN _missing ", " _missing_list)
    string(APPEND _text " Missing: ${_missing_list}.")
  endif()
  if(_malformed)
    list(JOIN _malformed "; " _malformed_list)
    string(APPEND _text " Malformed: ${_malformed_list}.")
  endif()
  message(FATAL_ERROR "Incomplete deployment in ${_where}.${_text}")
endif()

if(_merovin_deployment_given)
  message(STATUS "Deployment: project ${MEROVIN_FIREBASE_PROJECT_ID} at ${MEROVIN_BACKEND_HOST}")
else()
  message(STATUS "Deployment: the local sandbox")
endif()
# Development and test builds trust the camera gateway stand-in's CA alone; a release build trusts the
# system's roots and the deployment's own camera CA (cameraCaFile) when it names one.
option(MEROVIN_CAMERA_STAND_IN_TRUST "Trust only the camera gateway stand-in's CA (development and test builds)" ON)
set(MEROVIN_CAMERA_STAND_IN_TRUST_VALUE 0)
if(MEROVIN_CAMERA_STAND_IN_TRUST)
  set(MEROVIN_CAMERA_STAND_IN_TRUST_VALUE 1)
endif()
set(MEROVIN_CAMERA_CA_CONFIGURED_VALUE 0)
if(NOT MEROVIN_CAMERA_CA_FILE STREQUAL "")
  set(MEROVIN_CAMERA_CA_CONFIGURED_VALUE 1)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/merovin_deployment.h.in ${CMAKE_BINARY_DIR}/generated/merovin_deployment.h
  @ONLY)
