#!/usr/bin/env bash
# Builds the libraries the Windows build links, GoogleTest, ISA-L and libarchive (with zlib and
# liblzma, which its .zip, .gz, .7z and .xz readers need), for x86_64-w64-mingw32
# into build/windows-deps/prefix, with the cross toolchain that `scripts/setup.sh windows`
# installs (and which calls this). A second run with nothing changed only compares versions.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
deps="$root/build/windows-deps"
prefix="$deps/prefix"
triple=x86_64-w64-mingw32
# shellcheck source=scripts/lib/jobs.sh
. "$root/scripts/lib/jobs.sh"
jobs="$(build_jobs)"


version_of() { dpkg-query -W -f='${Version}' "$1"; }
# Everything the built libraries depend on; a change of any of them rebuilds both.
key="googletest $(version_of googletest)
isa-l $(version_of libisal-dev)
libarchive $(version_of libarchive-dev)
zlib $(version_of zlib1g-dev)
liblzma $(version_of liblzma-dev)
compiler $($triple-g++-posix -dumpfullversion) $(version_of g++-mingw-w64-x86-64-posix)
nasm $(version_of nasm)
script $(sha256sum "$0" | cut -d' ' -f1)"
stamp="$deps/stamp"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$key" ] &&
   [ -f "$prefix/lib/libisal.a" ] && [ -f "$prefix/lib/libgtest.a" ] &&
   [ -f "$prefix/lib/libarchive.a" ]; then
  echo "Windows dependencies are up to date in ${deps#"$root"/}"
  exit 0
fi

rm -rf "$deps"
mkdir -p "$deps/src" "$prefix/include/isa-l" "$prefix/lib"

echo "Building GoogleTest $(version_of googletest) for $triple"
cmake -S /usr/src/googletest -B "$deps/googletest" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$triple.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON >/dev/null
cmake --build "$deps/googletest" -j "$jobs" >/dev/null
cmake --install "$deps/googletest" >/dev/null

# ISA-L's source comes from Debian's own source package of the library the Linux build
# links, so both platforms hash with the same code. apt-get source needs a deb-src entry.
# shellcheck source=scripts/lib/deb-src.sh
. scripts/lib/deb-src.sh
ensure_deb_src
isal_version=$(version_of libisal-dev)
echo "Building ISA-L $isal_version for $triple"
(cd "$deps/src" && apt-get source -qq "libisal2=$isal_version" >/dev/null 2>&1 ||
  apt-get source -qq libisal2 >/dev/null)
isal_src=$(find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name 'libisal-*' | head -1)
# Only the CRC unit: the tool uses crc32_ieee and nothing else of the library. The
# multi-binary dispatcher picks the fastest CRC code for the CPU at run time, as on Linux.
# have_threads is only asked by the library's own tests, which are not built.
if ! make -C "$isal_src" -f Makefile.unx arch=mingw AS=nasm host_cpu=x86_64 units=crc \
  have_threads=n -j "$jobs" lib >"$deps/isa-l-build.log" 2>&1; then
  cat "$deps/isa-l-build.log" >&2
  exit 1
fi
cp "$isal_src"/include/*.h "$prefix/include/isa-l/"
cp "$isal_src/bin/isa-l.a" "$prefix/lib/libisal.a"

# libarchive, zlib and liblzma from Debian's source packages of the libraries the Linux build
# links, static, with only the readers and filters the repair needs.
fetch_source() { # binary-package version directory-glob
  (cd "$deps/src" && apt-get source -qq "$1=$2" >/dev/null 2>&1 || apt-get source -qq "$1" >/dev/null)
  find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name "$3" | head -1
}
toolchain="$root/cmake/toolchains/$triple.cmake"

zlib_version=$(version_of zlib1g-dev)
echo "Building zlib $zlib_version for $triple"
zlib_src=$(fetch_source zlib1g "$zlib_version" 'zlib-*')
# The library's own sources; Debian's tarball has no Windows makefile.
mkdir -p "$deps/zlib"
for unit in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
            inftrees trees uncompr zutil; do
  "$triple-gcc-posix" -O2 -c "$zlib_src/$unit.c" -o "$deps/zlib/$unit.o"
done
"$triple-ar" rcs "$prefix/lib/libz.a" "$deps"/zlib/*.o
cp "$zlib_src/zlib.h" "$zlib_src/zconf.h" "$prefix/include/"

lzma_version=$(version_of liblzma-dev)
echo "Building liblzma $lzma_version for $triple"
lzma_src=$(fetch_source liblzma5 "$lzma_version" 'xz-utils-*')
if ! { cmake -S "$lzma_src" -B "$deps/xz" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
         -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF &&
       cmake --build "$deps/xz" --target liblzma -j "$jobs"; } >"$deps/xz-build.log" 2>&1; then
  cat "$deps/xz-build.log" >&2
  exit 1
fi
cp "$deps/xz/liblzma.a" "$prefix/lib/"
cp -r "$lzma_src/src/liblzma/api/lzma.h" "$lzma_src/src/liblzma/api/lzma" "$prefix/include/"

archive_version=$(version_of libarchive-dev)
echo "Building libarchive $archive_version for $triple"
archive_src=$(fetch_source libarchive13 "$archive_version" 'libarchive-*')
options=()
for feature in OPENSSL MBEDTLS NETTLE LIBB2 LZ4 LZO ZSTD BZip2 LIBXML2 EXPAT PCREPOSIX ICONV CNG \
               XATTR ACL TAR CPIO CAT TEST WERROR; do
  options+=("-DENABLE_$feature=OFF")
done
if ! { cmake -S "$archive_src" -B "$deps/libarchive" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
         -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF "${options[@]}" \
         -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
         -DLIBLZMA_LIBRARY="$prefix/lib/liblzma.a" -DLIBLZMA_INCLUDE_DIR="$prefix/include" &&
       cmake --build "$deps/libarchive" --target archive_static -j "$jobs"; } \
     >"$deps/libarchive-build.log" 2>&1; then
  cat "$deps/libarchive-build.log" >&2
  exit 1
fi
cp "$deps/libarchive/libarchive/libarchive_static.a" "$prefix/lib/libarchive.a"
cp "$archive_src/libarchive/archive.h" "$archive_src/libarchive/archive_entry.h" "$prefix/include/"

printf '%s\n' "$key" >"$stamp"
echo "Windows dependencies built in ${deps#"$root"/}"
