find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network Svg SvgWidgets PrintSupport Pdf
             OpenGLWidgets Test Concurrent)
if(UNIX AND NOT APPLE)
  find_package(Qt6 6.4 REQUIRED COMPONENTS DBus)
endif()
find_package(QCoro6 REQUIRED COMPONENTS Core Network)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(GTest REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET libqpdf)
pkg_check_modules(MPV REQUIRED IMPORTED_TARGET mpv)
if(UNIX AND NOT APPLE)
  # The desktop's settings (GSettings), read in-process; the headers only, the library loads at run time.
  pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
endif()
# The camera stand-in's clip maker only.
pkg_check_modules(LIBAV REQUIRED IMPORTED_TARGET libavcodec libavformat libavutil libswscale)
# The document database's streaming Listen (libgrpc++-dev, protobuf-compiler-grpc), through their CMake
# packages: pkg-config spends many seconds walking abseil's files on every configure.
find_package(gRPC CONFIG REQUIRED)
find_package(Protobuf REQUIRED)
find_program(PROTOC_EXECUTABLE protoc REQUIRED)
find_program(GRPC_CPP_PLUGIN grpc_cpp_plugin REQUIRED)
find_package(Qt6Keychain REQUIRED)
# Phone numbers by their country's rules (libphonenumber-dev, which has no CMake or pkg-config file).
find_path(PHONENUMBER_INCLUDE_DIR phonenumbers/phonenumberutil.h REQUIRED)
find_library(PHONENUMBER_LIBRARY phonenumber REQUIRED)
if(NOT TARGET PhoneNumber::PhoneNumber)
  add_library(PhoneNumber::PhoneNumber UNKNOWN IMPORTED)
  set_target_properties(PhoneNumber::PhoneNumber PROPERTIES IMPORTED_LOCATION ${PHONENUMBER_LIBRARY}
                                                            INTERFACE_INCLUDE_DIRECTORIES ${PHONENUMBER_INCLUDE_DIR})
endif()
