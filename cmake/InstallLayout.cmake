# Where an install puts the program and its data, relative to the prefix. The defaults are the
# games layout of the FHS and of Debian's policy (games/, share/games/<name>/); the desktop entry,
# icons, manual and documents go where desktops and tools look for them whatever the prefix.
include(GNUInstallDirs)
set(MAROVANE_INSTALL_BINDIR "games" CACHE STRING "Folder of the installed program, relative to the prefix")
set(MAROVANE_INSTALL_DATADIR "${CMAKE_INSTALL_DATADIR}/games/marovane" CACHE STRING
    "Folder of the installed resources and Java class, relative to the prefix")
foreach(dir BINDIR DATADIR)
  if(IS_ABSOLUTE "${MAROVANE_INSTALL_${dir}}")
    message(FATAL_ERROR "MAROVANE_INSTALL_${dir} must be relative to the prefix: the installed program finds its data from its own place")
  endif()
endforeach()
# The installed program finds its data by this path from its own folder (app/InstallPaths.h).
file(RELATIVE_PATH MAROVANE_DATA_FROM_PROGRAM "/prefix/${MAROVANE_INSTALL_BINDIR}" "/prefix/${MAROVANE_INSTALL_DATADIR}")
