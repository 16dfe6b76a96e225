# The text catalogues: tools/l10n_gen turns the JSON data under app/l10n/data into C++ sources of app_l10n.
set(MEROVIN_PRODUCT_WEBSITE "https://merovin.com" CACHE STRING "Product web site named in the update hint")

set(L10N_DATA_DIR ${CMAKE_CURRENT_SOURCE_DIR}/l10n/data)
set(L10N_OUT_DIR ${CMAKE_BINARY_DIR}/generated/app/l10n)

# One source per locale of the locale list, plus the interface, the registry and the area accessors.
file(READ ${L10N_DATA_DIR}/locales.json L10N_LOCALES_JSON)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${L10N_DATA_DIR}/locales.json)
string(JSON L10N_LOCALE_COUNT LENGTH "${L10N_LOCALES_JSON}" locales)
math(EXPR L10N_LAST "${L10N_LOCALE_COUNT} - 1")
set(L10N_OUTPUTS
  ${L10N_OUT_DIR}/app_localizations_interface.h
  ${L10N_OUT_DIR}/app_localizations_interface.cpp
  ${L10N_OUT_DIR}/app_localizations_classes.h
  ${L10N_OUT_DIR}/app_localizations_registry.h
  ${L10N_OUT_DIR}/app_localizations_registry.cpp)
foreach(i RANGE ${L10N_LAST})
  string(JSON name GET "${L10N_LOCALES_JSON}" locales ${i} name)
  string(TOLOWER ${name} name)
  list(APPEND L10N_OUTPUTS ${L10N_OUT_DIR}/app_localizations_${name}.cpp)
endforeach()

# One accessor header per area of areas.json, and the common one.
file(READ ${L10N_DATA_DIR}/areas.json L10N_AREAS_JSON)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${L10N_DATA_DIR}/areas.json)
string(JSON L10N_AREA_COUNT LENGTH "${L10N_AREAS_JSON}" areas)
math(EXPR L10N_LAST_AREA "${L10N_AREA_COUNT} - 1")
list(APPEND L10N_OUTPUTS ${L10N_OUT_DIR}/app_localizations_texts.cpp ${L10N_OUT_DIR}/texts/common_texts.h)
foreach(i RANGE ${L10N_LAST_AREA})
  string(JSON name GET "${L10N_AREAS_JSON}" areas ${i} name)
  list(APPEND L10N_OUTPUTS ${L10N_OUT_DIR}/texts/${name}_texts.h)
endforeach()

file(GLOB L10N_LOCALE_FILES CONFIGURE_DEPENDS ${L10N_DATA_DIR}/locales/*.json)

add_custom_command(
  OUTPUT ${L10N_OUTPUTS}
  COMMAND l10n_gen
          --keys ${L10N_DATA_DIR}/keys.json
          --locales ${L10N_DATA_DIR}/locales.json
          --stand-ins ${L10N_DATA_DIR}/english_stand_ins.json
          --areas ${L10N_DATA_DIR}/areas.json
          --locale-dir ${L10N_DATA_DIR}/locales
          --out ${L10N_OUT_DIR}
          --setting website=${MEROVIN_PRODUCT_WEBSITE}
  DEPENDS l10n_gen ${L10N_DATA_DIR}/keys.json ${L10N_DATA_DIR}/locales.json
          ${L10N_DATA_DIR}/english_stand_ins.json ${L10N_DATA_DIR}/areas.json ${L10N_LOCALE_FILES}
  COMMENT "Generating the text catalogues"
  VERBATIM)

target_sources(app_l10n PRIVATE ${L10N_OUTPUTS})
