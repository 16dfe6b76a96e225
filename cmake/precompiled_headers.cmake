# Precompiled headers for the Qt- and test-heavy targets: the Qt and standard headers most of their units
# include, compiled once per group and reused by every target of the group. Only system headers go in, so a
# change in the project's own headers never rebuilds them. The ci preset builds without them, so that its build
# proves each unit includes what it uses and its naming check can parse several units as one; where they are on,
# the naming check compiles each unit alone without them (scripts/naming_check.py strips the flags) and so
# proves the same.
#
# A group's targets must agree on the flags a header reacts to: every app layer target links Qt Widgets, every
# test links the test support, and the Qt module macros that differ between them (QT_NETWORK_LIB, ...) are not
# read by these headers. <QTest> reads them and each test folder's QT_TESTCASE_* paths, so it stays out.
# A header that no longer matches fails the build through -Winvalid-pch.
option(MEROVIN_PRECOMPILE_HEADERS "Precompile the common Qt and standard headers of the app and test targets" ON)

set(MEROVIN_STANDARD_PCH_HEADERS <algorithm> <functional> <memory> <optional> <set> <string> <utility> <vector>)
set(MEROVIN_APP_PCH_HEADERS
  ${MEROVIN_STANDARD_PCH_HEADERS}
  <QByteArray> <QColor> <QDateTime> <QDebug> <QHBoxLayout> <QImage> <QLabel> <QList> <QObject> <QPainter>
  <QPointer> <QRegularExpression> <QScrollArea> <QString> <QStringList> <QTimer> <QUrl> <QVBoxLayout> <QWidget>
  <QCoroTask>)
set(MEROVIN_TEST_PCH_HEADERS
  ${MEROVIN_STANDARD_PCH_HEADERS}
  <gtest/gtest.h>
  <QApplication> <QCoreApplication> <QDir> <QElapsedTimer> <QFile> <QLineEdit> <QRegularExpression> <QString>
  <QStringList> <QTemporaryDir> <QVBoxLayout> <QWidget>)

# Gives `donor` the headers of HEADERS and lets each of TARGETS reuse them.
#   merovin_share_precompiled_headers(donor HEADERS header... TARGETS target...)
function(merovin_share_precompiled_headers donor)
  if(NOT MEROVIN_PRECOMPILE_HEADERS)
    return()
  endif()
  cmake_parse_arguments(arg "" "" "HEADERS;TARGETS" ${ARGN})
  target_precompile_headers(${donor} PRIVATE ${arg_HEADERS})
  foreach(target IN LISTS arg_TARGETS)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endforeach()
endfunction()
