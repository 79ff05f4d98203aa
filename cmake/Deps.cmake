# Every external dependency comes from Debian's packages; each is wrapped in a
# dep:: target so layers name what they use.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(civ_pkg name module)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${module})
  add_library(dep::${name} ALIAS PkgConfig::${name})
endfunction()

civ_pkg(sdl2 sdl2)
civ_pkg(yaml yaml-0.1)
civ_pkg(pugixml pugixml)
civ_pkg(zlib zlib)
civ_pkg(minizip minizip)
civ_pkg(lz4 liblz4)
civ_pkg(png libpng)
civ_pkg(jpeg libjpeg)
civ_pkg(freetype freetype2)
civ_pkg(openal openal)
civ_pkg(vorbisfile vorbisfile)
civ_pkg(vorbisenc vorbisenc)
civ_pkg(vorbis vorbis)
civ_pkg(ogg ogg)
civ_pkg(mpg123 libmpg123)
civ_pkg(sodium libsodium)
civ_pkg(curl libcurl)
civ_pkg(tre tre)
civ_pkg(gcrypt libgcrypt)
civ_pkg(gl gl)
# The art generator draws with cairo (tools/imagegen).
civ_pkg(cairo cairo)
civ_pkg(cairoft cairo-ft)

# mbedTLS ships no pkg-config file on Debian 12.
find_library(MBEDTLS_LIB mbedtls REQUIRED)
find_library(MBEDX509_LIB mbedx509 REQUIRED)
find_library(MBEDCRYPTO_LIB mbedcrypto REQUIRED)
add_library(dep::mbedtls INTERFACE IMPORTED GLOBAL)
target_link_libraries(dep::mbedtls INTERFACE ${MBEDTLS_LIB} ${MBEDX509_LIB} ${MBEDCRYPTO_LIB})

add_library(dep::rapidjson INTERFACE IMPORTED GLOBAL)
add_library(dep::glm INTERFACE IMPORTED GLOBAL)

civ_pkg(imgui imgui)

if(CIV_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(CIV_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

# The web views' runtime (optional: without it the web views show nothing).
# Only its one source file sees its headers; the platform links its libraries.
pkg_check_modules(webkit QUIET webkit2gtk-4.1)
