#!/usr/bin/env bash
# Builds, packages and installs Hutsel in minimal Debian roots, as a new machine would, on each
# release the game is made for (Debian 12 "bookworm" and Debian 13 "trixie"):
#   A  the README's test command in a clean clone of the commit under test;
#   B  the Debian package built with only its Build-Depends installed, then lintian and the
#      validators of the menu entry and the AppStream metadata;
#   C  the package installed in a second root with apt, the installed game started by an ordinary
#      user, the shared top 10 played into by two users, attacked by one of them, and repaired by
#      a reinstall.
# Each stage starts from a fresh copy of the release's base root made by debootstrap. The base
# roots (one per release) and the downloaded packages are kept in $HUTSEL_CI_CACHE between runs.
#
# Why debootstrap, chroot and our own mounts rather than Debian's newer tools (measured on the
# Debian 12 CI machine, 2026-12-18, mmdebstrap 1.3.5, autopkgtest 5.28):
# - mmdebstrap made the bookworm base in 154 s against 224 s for debootstrap, but a base is made
#   once in 14 days, so that saves about a minute a fortnight. Its minbase root of bookworm is not
#   debootstrap's: it merges /usr with the package usrmerge, which brings perl (96 packages
#   against 88: perl, perl-modules-5.36, libperl5.36, libgdbm6 ...), so a root that is meant to
#   hold only what the package names would hold perl as well.
# - autopkgtest's unshare backend (autopkgtest-virt-unshare) maps ids with
#   `unshare --map-auto --map-root-user`, which needs a range of subordinate ids for root in
#   /etc/subuid and /etc/subgid; on the CI machine there is none ("no line matching user root in
#   /etc/subuid"), and the package tests need real users beside root, a set-group-id writer of
#   the group games and an X server, which only a range of ids can give them there.
# - autopkgtest's chroot backend (autopkgtest-virt-chroot) runs in a chroot that someone else has
#   made and mounted, cannot revert it, and so would still need everything below.
#
#   bash .ci/frisse-wortel.sh [bookworm] [trixie] [A] [B] [C]
#
# No release named: both, bookworm first; no stage named: all three, in this order. Each named
# release runs each named stage, e.g. `bash .ci/frisse-wortel.sh trixie B C`.
#
# Needs root, debootstrap and git. Environment:
#   HUTSEL_CI_CACHE   where the base root and the packages are kept (/var/cache/hutsel-ci)
#   HUTSEL_CI_MIRROR  the Debian mirror (http://deb.debian.org/debian)
#   HUTSEL_CI_COMMIT  the commit to test (HEAD of this repository)
#   HUTSEL_CI_UIT     where the packages and the logs are left, in a folder per release (a new
#                     folder under /var/tmp)
#   HUTSEL_CI_HOUD    when set, the roots are kept (unmounted) to look into afterwards
set -euo pipefail
# The braces make bash read the whole script before it runs any of it, so that editing the file
# during a run cannot change what the run does.
{
bron=$(cd "$(dirname "$0")/.." && pwd)
cache=${HUTSEL_CI_CACHE:-/var/cache/hutsel-ci}
mirror=${HUTSEL_CI_MIRROR:-http://deb.debian.org/debian}
# The releases, oldest first, with the names the messages give them.
alle_suites=(bookworm trixie)
declare -A uitgave=([bookworm]="Debian 12" [trixie]="Debian 13")
commit=$(git -C "$bron" rev-parse "${HUTSEL_CI_COMMIT:-HEAD}")
# A base root older than this is made anew, so the stages do not spend their time on upgrades.
basis_dagen=14

stages=()
suites=()
for s in "$@"; do
  case "$s" in
    A|B|C) stages+=("$s") ;;
    bookworm|trixie) suites+=("$s") ;;
    *) echo "usage: bash .ci/frisse-wortel.sh [bookworm] [trixie] [A] [B] [C]" >&2; exit 2 ;;
  esac
done
[ ${#stages[@]} -gt 0 ] || stages=(A B C)
[ ${#suites[@]} -gt 0 ] || suites=("${alle_suites[@]}")

faal() { echo "frisse-wortel: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || faal "needs root (debootstrap, chroot and mounts)"
command -v debootstrap >/dev/null || faal "needs debootstrap (apt-get install debootstrap debian-archive-keyring)"
command -v git >/dev/null || faal "needs git"

# ---------------------------------------------------------------------------------------------
# The package registry must answer before anything is built on it; a run that cannot reach it
# says so instead of failing somewhere in the middle of apt.
registry_bereikbaar() {
  local url="$mirror/dists/$suite/Release" fout
  if command -v curl >/dev/null; then
    fout=$(curl -fsS --max-time 30 -o /dev/null "$url" 2>&1) && return 0
  elif command -v wget >/dev/null; then
    fout=$(wget -q -T 30 -t 1 -O /dev/null "$url" 2>&1) && return 0
  else
    fout=$(timeout 30 python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=30).read()' \
           "$url" 2>&1 | tail -1) && return 0
  fi
  echo "frisse-wortel: the Debian package registry cannot be reached: $url could not be fetched (30 s at most)" >&2
  [ -z "$fout" ] || echo "  ($fout)" >&2
  echo "  The fresh-root stages install every package from it, so they cannot run." >&2
  exit 1
}
for suite in "${suites[@]}"; do
  registry_bereikbaar
done

mkdir -p "$cache/archives/partial"
# One run at a time per machine: the base root and the package cache are shared.
exec 9>"$cache/lock"
if ! flock -n 9; then
  echo "Waiting for another fresh-root run on this machine to finish ..."
  flock 9
fi

uit_alle=${HUTSEL_CI_UIT:-$(mktemp -d /var/tmp/hutsel-ci-uit.XXXXXX)}
mkdir -p "$uit_alle"

# ---------------------------------------------------------------------------------------------
# The base root of $suite: debootstrap's minimal root, with the updates and security suites, and
# a policy that keeps installed services from starting inside the chroot.
maak_basis() {
  local r
  r=$(mktemp -d /var/tmp/hutsel-basis.XXXXXX)
  echo "Making the base root with debootstrap ($suite, minbase, $mirror) ..."
  # The host's archive keyring checks every release up to the next one (debian-archive-keyring
  # of Debian 12 holds the keys of Debian 13), whichever release the host itself runs.
  if ! debootstrap --variant=minbase --keyring="$sleutelring" --cache-dir="$cache/archives" "$suite" "$r" "$mirror" \
       >"$uit/debootstrap.log" 2>&1; then
    tail -20 "$uit/debootstrap.log" >&2
    rm -rf "$r"
    faal "debootstrap failed (log: $uit/debootstrap.log)"
  fi
  cat >"$r/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb ${mirror%/debian}/debian-security $suite-security main
EOF
  printf '#!/bin/sh\nexit 101\n' >"$r/usr/sbin/policy-rc.d"
  chmod 755 "$r/usr/sbin/policy-rc.d"
  # A slow mirror gets a few more tries before a stage fails on it.
  printf 'Acquire::Retries "3";\nAcquire::http::Timeout "60";\n' >"$r/etc/apt/apt.conf.d/80hutsel-ci"
  rm -f "$r"/var/cache/apt/archives/*.deb
  find "$r/var/lib/apt/lists" -maxdepth 1 -type f -delete
  tar --numeric-owner -C "$r" -cf "$basis.nieuw" .
  mv "$basis.nieuw" "$basis"
  rm -rf "$r"
}
sleutelring=/usr/share/keyrings/debian-archive-keyring.gpg
[ -f "$sleutelring" ] || faal "needs the Debian archive keyring (apt-get install debian-archive-keyring)"

# ---------------------------------------------------------------------------------------------
# A fresh root: the base unpacked, the kernel's file systems mounted, the package cache bound in.
wortels=()
opruimen() {
  local r
  for r in "${wortels[@]}"; do
    [ -d "$r" ] || continue
    ontkoppel "$r"
    if findmnt -rn -o TARGET | grep -q "^$r/"; then
      echo "frisse-wortel: $r still has mounts; it is left in place" >&2
    elif [ -n "${HUTSEL_CI_HOUD:-}" ]; then
      echo "frisse-wortel: kept $r (HUTSEL_CI_HOUD)"
    else
      rm -rf "$r"
    fi
  done
}
trap opruimen EXIT
trap 'exit 130' INT TERM

ontkoppel() {
  local r=$1 m
  # Deepest first; lazily as a last resort, so a process that hangs on does not keep them.
  for m in $(findmnt -rn -o TARGET | grep "^$r/" | sort -r); do
    umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
  done
}

# Sets $wortel (not a command substitution: the clean-up must know every root).
nieuwe_wortel() {
  local r
  r=$(mktemp -d /var/tmp/hutsel-wortel.XXXXXX)
  wortels+=("$r")
  wortel=$r
  tar --numeric-owner -C "$r" -xpf "$basis"
  # mktemp made it 0700; as /, every user must be able to pass through it.
  chmod 0755 "$r"
  cp /etc/resolv.conf "$r/etc/resolv.conf"
  mount -t proc proc "$r/proc"
  mount -t sysfs sysfs "$r/sys"
  # A /dev of its own: the usual device nodes bound in, its own pseudo-terminals and shared memory.
  mount -t tmpfs -o mode=0755,nosuid dev "$r/dev"
  local n
  for n in null zero full random urandom tty; do
    touch "$r/dev/$n"
    mount --bind "/dev/$n" "$r/dev/$n"
  done
  ln -s /proc/self/fd "$r/dev/fd"
  ln -s /proc/self/fd/0 "$r/dev/stdin"
  ln -s /proc/self/fd/1 "$r/dev/stdout"
  ln -s /proc/self/fd/2 "$r/dev/stderr"
  mkdir "$r/dev/pts" "$r/dev/shm"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$r/dev/pts"
  ln -s pts/ptmx "$r/dev/ptmx"
  mount -t tmpfs -o mode=1777,nosuid,nodev shm "$r/dev/shm"
  mount -t tmpfs -o mode=0755,nosuid,nodev run "$r/run"
  mkdir -p "$r/run/lock" && chmod 1777 "$r/run/lock"
  mount --bind "$cache/archives" "$r/var/cache/apt/archives"
  # apt downloads as its own user _apt, into partial/.
  local apt_uid
  apt_uid=$(chroot "$r" id -u _apt)
  install -d -o "$apt_uid" -g root -m 0700 "$r/var/cache/apt/archives/partial" "$r/var/lib/apt/lists/partial"
}

# Runs a command as root inside a root, with a clean environment.
in_wortel() {
  local r=$1
  shift
  chroot "$r" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" DEBIAN_FRONTEND=noninteractive "$@"
}

apt_update() {
  in_wortel "$1" apt-get update -qq ||
    faal "apt-get update inside the fresh root failed: the Debian package registry ($mirror) cannot be reached or answered wrongly"
}

# A clean clone of the commit under test, inside the root.
kloon() {
  local r=$1 doel=$2
  git clone -q --no-local --no-checkout "$bron" "$r$doel"
  git -C "$r$doel" checkout -q --detach "$commit"
}


stage_A() {
  local r
  nieuwe_wortel
  r=$wortel
  kloon "$r" /root/hutsel
  echo "== stage A ($suite): bash setup.sh test in a clean clone of $commit, on a minimal ${uitgave[$suite]}"
  in_wortel "$r" bash -c 'cd /root/hutsel && bash setup.sh test' ||
    faal "stage A failed: the README's test command does not pass on a fresh ${uitgave[$suite]}"
}

stage_B() {
  local r
  nieuwe_wortel
  r=$wortel
  # Built by an ordinary user under fakeroot, as Debian's build daemons build it: the suites that
  # run at build time do nothing there that only root may.
  in_wortel "$r" useradd --create-home --shell /bin/bash bouwer
  kloon "$r" /home/bouwer/hutsel
  in_wortel "$r" chown -R bouwer:bouwer /home/bouwer/hutsel
  echo "== stage B ($suite): the Debian package, built with only its Build-Depends, by an ordinary user"
  apt_update "$r"
  in_wortel "$r" bash -c 'cd /home/bouwer/hutsel && apt-get build-dep -y ./ && apt-get install -y --no-install-recommends fakeroot' \
    >"$uit/build-dep.log" 2>&1 ||
    { tail -30 "$uit/build-dep.log"; faal "stage B: apt-get build-dep failed (log: $uit/build-dep.log)"; }
  local t0=$SECONDS
  in_wortel "$r" runuser -u bouwer -- env HOME=/home/bouwer bash -c 'cd ~/hutsel && dpkg-buildpackage -us -uc -b' \
    >"$uit/dpkg-buildpackage.log" 2>&1 ||
    { tail -60 "$uit/dpkg-buildpackage.log"; faal "stage B: dpkg-buildpackage failed (log: $uit/dpkg-buildpackage.log)"; }
  echo "dpkg-buildpackage: $((SECONDS - t0)) s"
  grep -E '^dpkg-(shlibdeps|gencontrol|deb): ' "$uit/dpkg-buildpackage.log" || true
  # What the package build ran of the tests (the label zonder-scherm).
  grep -E '^ *[0-9]+/[0-9]+ Test +#|tests passed|tests failed' "$uit/dpkg-buildpackage.log" || true
  cp "$r"/home/bouwer/hutsel*_1* "$uit/"
  local deb data
  deb=$(cd "$uit" && ls hutsel_*_*.deb | grep -v dbgsym)
  data=$(cd "$uit" && ls hutsel-data_*_all.deb)
  echo "built: $deb $data"
  dpkg-deb -I "$uit/$deb" | sed -n '/Depends:/p'
  dpkg-deb -I "$uit/$data" | sed -n '/Architecture:\|Multi-Arch:\|Depends:\|Installed-Size:/p'
  # The layout the game and the installer count on: the programs in one package, the data, the
  # same on every architecture, in the other.
  local inhoud inhoud_data regel
  inhoud=$(dpkg-deb -c "$uit/$deb")
  inhoud_data=$(dpkg-deb -c "$uit/$data")
  for regel in '^-rwxr-xr-x root/root .* \./usr/lib/hutsel/hutsel$' \
               '^-rwxr-sr-x root/games .* \./usr/lib/hutsel/hutsel-scores$' \
               '^-rwxr-xr-x root/root .* \./usr/games/hutsel$' \
               '^-rw-r--r-- root/root .* \./usr/share/metainfo/nl\.hutsel\.hutsel\.metainfo\.xml$' \
               '^-rw-r--r-- root/root .* \./usr/share/icons/hicolor/256x256/apps/hutsel\.png$'; do
    grep -Eq "$regel" <<<"$inhoud" || { echo "$inhoud" >&2; faal "stage B: $deb holds nothing like $regel"; }
  done
  for regel in '^lrwxrwxrwx root/root .* \./usr/share/hutsel/Data/scores1\.dat -> /var/games/hutsel/scores1\.dat$' \
               '^-rw-r--r-- root/root .* \./usr/share/hutsel/scores1\.dat$' \
               '^-rw-r--r-- root/root .* \./usr/share/hutsel/Data/woorden6letters\.txt$' \
               '^-rw-r--r-- root/root .* \./usr/share/hutsel/Beeld/kasteel1\.jpg$' \
               '^-rw-r--r-- root/root .* \./usr/share/hutsel/Geluid/goed\.wav$'; do
    grep -Eq "$regel" <<<"$inhoud_data" || { echo "$inhoud_data" >&2; faal "stage B: $data holds nothing like $regel"; }
  done
  if grep -q ' \./usr/share/hutsel/.' <<<"$inhoud"; then
    faal "stage B: $deb holds data of /usr/share/hutsel, which belongs in $data"
  fi
  if grep -Eq ' \./usr/(lib|games)/.' <<<"$inhoud_data"; then
    faal "stage B: $data holds programs"
  fi

  # The set-group-id writer links the C library and nothing else: no library whose behaviour a
  # player's environment or home folder could change.
  local nodig
  nodig=$(in_wortel "$r" readelf -d /home/bouwer/hutsel/debian/hutsel/usr/lib/hutsel/hutsel-scores | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  echo "the score writer needs: $(echo $nodig)"
  # (The C library's own dynamic loader is named beside it when the C++ runtime is linked in.)
  [ "$(echo $nodig | tr ' ' '\n' | grep -vx -e libc.so.6 -e 'ld-linux[-a-z0-9_.]*\.so\.[0-9]*')" = "" ] ||
    faal "stage B: the set-group-id score writer needs more than the C library: $(echo $nodig)"

  # The checkers come after the build, so that they cannot stand in for a missing Build-Depends.
  in_wortel "$r" apt-get install -y --no-install-recommends lintian desktop-file-utils appstream \
    >"$uit/checkers.log" 2>&1 || { tail -20 "$uit/checkers.log"; faal "stage B: could not install lintian"; }
  # Shown with the overridden tags and their reasons (O: and N:), which is why lintian itself is
  # not asked to fail: it would count the overridden warnings too.
  echo "-- lintian (tags that stay are overridden in debian/*.lintian-overrides with their reason):"
  in_wortel "$r" bash -c 'lintian --fail-on none --display-info --pedantic --show-overrides /home/bouwer/hutsel_*.changes' \
    >"$uit/lintian.txt" 2>&1 || { cat "$uit/lintian.txt"; faal "stage B: lintian could not check the package"; }
  cat "$uit/lintian.txt"
  if grep -Eq '^[EW]: ' "$uit/lintian.txt"; then
    faal "stage B: lintian reports errors or warnings"
  fi
  local pakket=/home/bouwer/hutsel/debian/hutsel
  echo "-- desktop-file-validate:"
  in_wortel "$r" desktop-file-validate "$pakket/usr/share/applications/hutsel.desktop" ||
    faal "stage B: the desktop entry does not pass desktop-file-validate"
  # --no-net: the project's web site and screenshots cannot be fetched from the build machine.
  echo "-- appstreamcli validate --no-net:"
  in_wortel "$r" appstreamcli validate --no-net "$pakket/usr/share/metainfo/nl.hutsel.hutsel.metainfo.xml" ||
    faal "stage B: the AppStream metadata does not pass appstreamcli validate"
}

stage_C() {
  local r deb data
  deb=$(cd "$uit" && ls hutsel_*_*.deb 2>/dev/null | grep -v dbgsym | head -1) || true
  data=$(cd "$uit" && ls hutsel-data_*_all.deb 2>/dev/null | head -1) || true
  [ -n "$deb" ] && [ -n "$data" ] ||
    faal "stage C needs the packages of stage B in $uit (run B first, or set HUTSEL_CI_UIT)"
  nieuwe_wortel
  r=$wortel
  echo "== stage C ($suite): $deb and $data installed with apt in a second fresh root"
  cp "$uit/$deb" "$uit/$data" "$r/tmp/"
  apt_update "$r"
  # Without Recommends: every package the game needs must be a Depends.
  in_wortel "$r" apt-get install -y --no-install-recommends "/tmp/$deb" "/tmp/$data" >"$uit/installeren.log" 2>&1 ||
    { tail -30 "$uit/installeren.log"; faal "stage C: apt-get install ./$deb ./$data failed (log: $uit/installeren.log)"; }
  in_wortel "$r" dpkg-query -W -f '${Package}\n' >"$r/tmp/pakketten-met-hutsel.txt"
  echo "installed with $(wc -l <"$r/tmp/pakketten-met-hutsel.txt") packages in the root"
  if in_wortel "$r" ldd /usr/lib/hutsel/hutsel /usr/lib/hutsel/hutsel-scores | grep 'not found'; then
    faal "stage C: the installed game misses libraries"
  fi
  # The tests of the installed package are its autopkgtests (debian/tests), run here in this
  # throwaway root with autopkgtest's null server; the root is why breaks-testbed may be ignored.
  # autopkgtest installs their tools after the list above was taken: the game must not need
  # anything they bring (checked while it runs).
  in_wortel "$r" apt-get install -y --no-install-recommends autopkgtest >"$uit/autopkgtest-installeren.log" 2>&1 ||
    { tail -30 "$uit/autopkgtest-installeren.log"; faal "stage C: could not install autopkgtest"; }
  kloon "$r" /root/hutsel
  echo "-- autopkgtest (debian/tests: the installed game started by an ordinary user; two players sharing"
  echo "   the top 10; a hostile player against it; the repairs of a reinstall):"
  local rc=0
  in_wortel "$r" autopkgtest --ignore-restrictions=breaks-testbed --output-dir /tmp/autopkgtest-uit \
    --env HUTSEL_PAKKETTEN=/tmp/pakketten-met-hutsel.txt --env "HUTSEL_DEB=/tmp/$deb" \
    "/tmp/$deb" "/tmp/$data" /root/hutsel/ -- null || rc=$?
  if [ -d "$r/tmp/autopkgtest-uit" ]; then
    cp -r "$r/tmp/autopkgtest-uit" "$uit/"
    echo "autopkgtest's log and the evidence of failed tests: $uit/autopkgtest-uit"
  fi
  # 0: every test passed; 2 would mean one was skipped, which here is a fault too.
  [ $rc -eq 0 ] || faal "stage C: autopkgtest ended with status $rc (see $uit/autopkgtest-uit/summary)"
  echo "-- purge removes the shared top 10, and with hutsel-data nothing of the game is left:"
  in_wortel "$r" apt-get purge -y hutsel >"$uit/verwijderen.log" 2>&1 || faal "stage C: apt-get purge hutsel failed"
  [ ! -e "$r/var/games/hutsel" ] || faal "stage C: /var/games/hutsel is still there after purge"
  in_wortel "$r" apt-get purge -y hutsel-data >>"$uit/verwijderen.log" 2>&1 || faal "stage C: apt-get purge hutsel-data failed"
  local over
  over=$(ls -d "$r"/usr/share/hutsel "$r"/usr/lib/hutsel "$r"/var/games/hutsel* 2>/dev/null || true)
  [ -z "$over" ] || faal "stage C: left after purging both packages: $over"
  echo "purged; /var/games/hutsel, /usr/lib/hutsel and /usr/share/hutsel are gone"
}

# Every stage of every release runs, each in a subshell of its own that cleans up its roots; a
# failure is reported at the end. Only C waits for B of its own release: it installs B's package.
declare -A wat=([A]="the README's test command in a fresh root" [B]="package built, lintian, validators"
                [C]="package installed, started, shared top 10")
tijden=()
status=0
for suite in "${suites[@]}"; do
  basis=$cache/$suite-minbase.tar
  uit=$uit_alle/$suite
  mkdir -p "$uit"
  if [ ! -f "$basis" ] || [ -n "$(find "$basis" -mtime +$basis_dagen)" ]; then
    t0=$SECONDS
    maak_basis
    tijden+=("$(printf '%-8s base: %5d s  %s' "$suite" $((SECONDS - t0)) "made with debootstrap")")
  fi
  b_mislukt=""
  for s in "${stages[@]}"; do
    t0=$SECONDS
    if [ "$s" = C ] && [ -n "$b_mislukt" ]; then
      uitslag="skipped (stage B failed)"
      status=1
    else
      # Not as the condition of an if: there bash would ignore set -e inside the stage.
      set +e
      (set -e; trap opruimen EXIT; trap 'exit 130' INT TERM; "stage_$s")
      rc=$?
      set -e
      [ $rc -ne 130 ] || exit 130
      if [ $rc -eq 0 ]; then
        uitslag="passed"
      else
        uitslag="FAILED"
        status=1
        [ "$s" != B ] || b_mislukt=1
      fi
    fi
    tijden+=("$(printf '%-8s stage %s: %5d s  %-28s %s' "$suite" "$s" $((SECONDS - t0)) "$uitslag" "${wat[$s]}")")
  done
done
echo
printf '%s\n' "${tijden[@]}"
exit $status
}
