#!/bin/sh
# Packs a build tree with CPack, unpacks the package into a scratch root with
# `dpkg-deb -x` and checks it as an installed system would see it: the control
# fields, the files and where they go, the programs finding their own libraries
# in the scratch root through their run path, and the desktop entries, AppStream
# metadata and manual pages passing their checkers.
# Usage: package_test.sh BUILD_DIR
set -u
build=$1
for tool in cpack dpkg-deb dpkg-shlibdeps file readelf desktop-file-validate appstreamcli man; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is missing (sh scripts/setup-debian.sh --tests)"
        exit 77
    fi
done
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAIL: cpack could not make the package"
    exit 1
fi
set -- "$work"/out/*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "FAIL: expected one package, found: $*"
    exit 1
fi
deb=$1
root=$work/root
dpkg-deb -x "$deb" "$root" || exit 1

# Control fields: dependencies come from the programs' libraries, plus the fonts.
[ "$(dpkg-deb -f "$deb" Package)" = vantor ] || fail "package name $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Section)" = sound ] || fail "section $(dpkg-deb -f "$deb" Section)"
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6widgets6 libhidapi-hidraw0 libudev1 libstdc++6 fonts-liberation fonts-wqy-zenhei; do
    echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qxF "$package" ||
        fail "Depends lacks $package: $depends"
done
dpkg-deb --info "$deb" postinst >/dev/null 2>&1 || fail "no postinst"

# Files. The shared libraries sit in one private folder and nowhere else.
programs="Vantor Quillon procsim"
[ -e "$root/usr/bin/vantorctl" ] && programs="$programs vantorctl"
for program in $programs; do
    [ -x "$root/usr/bin/$program" ] || fail "usr/bin/$program missing"
    [ -f "$root/usr/share/man/man1/$program.1.gz" ] || fail "manual page of $program missing"
done
private=$(find "$root/usr/lib" -type d -name vantor)
for library in libKestrel.so libCH9326.so libplatform.so; do
    [ -f "$private/$library" ] || fail "$library is not in the private library folder (${private#"$root"})"
done
strays=$(find "$root" -name 'lib*.so*' ! -path "$private/*")
[ -z "$strays" ] || fail "libraries outside the private folder: $strays"
for id in org.vantor.Vantor org.vantor.Quillon; do
    for size in 16 32 48 64 128 256; do
        icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png
        file "$icon" | grep -q "PNG image data, $size x $size," || fail "icon $id at $size: $(file "$icon")"
    done
    desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "$id.desktop does not validate"
    appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
        fail "$id.metainfo.xml does not validate: $(cat "$work/appstream.log")"
done
grep -q 'ATTRS{idVendor}=="1a86", ATTRS{idProduct}=="e010", TAG+="uaccess"' \
    "$root/usr/lib/udev/rules.d/70-vantor-usb-bridge.rules" || fail "udev rule for the USB bridges missing"
for page in "$root"/usr/share/man/man1/*.1.gz; do
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "${page##*/}: $warnings"
done

# The programs load their libraries from the scratch root, never from the build tree.
for program in $programs; do
    binary=$root/usr/bin/$program
    runpath=$(readelf -d "$binary" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
    case $runpath in
        '$ORIGIN/'*) ;;
        *) fail "$program's run path is not relative to it: '$runpath'" ;;
    esac
    libraries=$(env -u LD_LIBRARY_PATH ldd "$binary")
    if echo "$libraries" | grep -q "not found"; then
        fail "$program misses libraries: $(echo "$libraries" | grep "not found")"
    fi
    for library in libKestrel.so libplatform.so; do
        loaded=$(echo "$libraries" | sed -n "s/^[[:space:]]*$library => \(.*\) (0x.*/\1/p")
        # Every program uses the window layer; only some use the editor library.
        [ -z "$loaded" ] && [ $library = libKestrel.so ] && continue
        [ -n "$loaded" ] && [ "$(realpath "$loaded")" = "$(realpath "$private/$library")" ] ||
            fail "$program takes $library from '$loaded'"
    done
done

# The command-line programs run from the scratch root and answer --help.
help=$(env -u LD_LIBRARY_PATH "$root/usr/bin/procsim" --help 2>&1)
status=$?
# Status 2 and a usage line to standard error is how procsim answered before it had --help.
{ [ $status -eq 0 ] || [ $status -eq 2 ]; } && echo "$help" | grep -qi "usage:.*procsim" ||
    fail "procsim --help gave status $status: $help"
if [ -e "$root/usr/bin/vantorctl" ]; then
    help=$(env -u LD_LIBRARY_PATH "$root/usr/bin/vantorctl" --help 2>&1)
    status=$?
    [ $status -eq 0 ] && echo "$help" | grep -q vantorctl || fail "vantorctl --help gave status $status: $help"
fi

if [ $failures -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "package $(basename "$deb") checked"
