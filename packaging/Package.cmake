# The Debian package, made by CPack's DEB generator (scripts/package.sh).
# Its library dependencies come from dpkg-shlibdeps; odbcinst registers
# drivers and data sources, and a driver for the servers is recommended.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvane)
set(CPACK_PACKAGE_VENDOR Brindlecote)
set(CPACK_PACKAGE_CONTACT "Brindlecote <quorvane@brindlecote.example>")
# The package installs where the programs were built to look (the README's
# folder is compiled in): scripts/package.sh builds for /usr.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS odbcinst)
# FreeTDS: the driver for the servers Quorvane supports (SQL Server, Sybase).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "tdsodbc")
# The first line is the project's description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quorvane connects to an ODBC data source served by Microsoft SQL Server,
Sybase SQL Server, Sybase SQL Anywhere or Adaptive Server Anywhere, lists
its stored procedures and shows a procedure's parameters, return value and
result columns. For the chosen procedure it writes a header and an
implementation file of a CRecordset-derived class that calls it.
.
The command-line tool quorvane-gen writes the same files without the
window.")
# Directories of the package are 0755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
