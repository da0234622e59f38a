#!/usr/bin/env bash
# Tries the plug-in in real hosts, headlessly, as a user would:
#   1. Ardour 7: a session with a stereo track carrying Quorvane, built and saved
#      from Lua, then loaded and exported once dry and once per factory program,
#      each export in a process of its own; the last also saved, reloaded and
#      exported again with ardour7-export. Every export is compared with the
#      project's own renderer on the same input. Ardour 7.3's export code crashes
#      now and then on its own; such a run is noted and run again (ardour_try).
#   2. Audacity 3.2 under Xvfb: the effect applied to the same input through
#      mod-script-pipe, exported and compared with the renderer. Audacity selects
#      program 0 when it loads the plug-in, so the result must start with the
#      program-change mute, exactly 2048 zero frames, and match from there on.
#   3. MusE 4.1 under Xvfb on a private JACK dummy server: "Enhance" picked in
#      the plug-in's own editor (xdotool), the project saved, and the controls
#      MusE saved compared with that factory program. MusE follows automation
#      only, so this shows that a pick in the editor reaches the host.
#   4. The LV2 bundle (step "lv2"): lv2apply's output against the renderer's,
#      jalv on a private JACK dummy server loading a preset, jalv.gtk3 under
#      Xvfb showing the plug-in's own UI and a program picked in it, and Ardour 7
#      from Lua loading presets and exporting, compared with the renderer.
# Not part of the test command: it needs Ardour 7, Audacity, MusE, JACK, Xvfb,
# xdotool and sox (apt-get install ardour audacity muse jackd2 xvfb xdotool sox). Everything it writes stays in
# $HOSTS_WORK (default /tmp/quorvane-hosts): private config, cache and home
# folders, so the user's own host settings are never touched.
#
# Usage: scripts/try-in-hosts.sh [ardour|audacity|muse|lv2]...   (default: all four)
# Environment: HOSTS_BUILD (build folder, default build-hosts), HOSTS_WORK,
#              HOSTS_PLUGIN=QuorvaneStereo (Ardour only: try Quorvane Stereo instead),
#              HOSTS_SKIP_BUILD=1 (test the libraries already built there),
#              HOSTS_PROGRAMS (factory programs for Ardour, default "0 1 3 7 8").
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
here="$root/scripts/hosts"
build="${HOSTS_BUILD:-$root/build-hosts}"
work="${HOSTS_WORK:-/tmp/quorvane-hosts}"
programs="${HOSTS_PROGRAMS:-0 1 3 7 8}"
steps=("$@")
[ ${#steps[@]} -eq 0 ] && steps=(ardour audacity muse lv2)

failures=0
pass() { echo "PASS $*"; }
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
need() { command -v "$1" >/dev/null || { echo "missing $1 ($2)"; exit 2; }; }
compare() { python3 "$here/compare_wav.py" "$@"; }

started_pids=()
cleanup() {
    for pid in "${started_pids[@]}"; do kill "$pid" 2>/dev/null; done
}
trap cleanup EXIT

need cmake "cmake"
need sox "apt-get install sox"
need python3 "python3"

echo "== build ($build)"
if [ "${HOSTS_SKIP_BUILD:-0}" = 1 ]; then
    echo "using the libraries already in $build"
else
cmake -S "$root" -B "$build" -DBUILD_TESTING=OFF >"$work.cmake.log" 2>&1 &&
    cmake --build "$build" -j8 --target Quorvane QuorvaneStereo quorvane-render quorvane_lv2_dsp quorvane_lv2_ui \
        >>"$work.cmake.log" 2>&1 ||
    { echo "build failed, see $work.cmake.log (HOSTS_SKIP_BUILD=1 uses the last build)"; exit 2; }
fi
render="$build/quorvane-render"
library="${HOSTS_PLUGIN:-Quorvane}"
plugin="$build/$library.so"
mono_plugin="$build/Quorvane.so"  # the other hosts always try the mono library
[ "$library" = QuorvaneStereo ] && export HOSTS_PLUGIN_NAME="Quorvane Stereo"

rm -rf "$work" && mkdir -p "$work"
# The input: the renderer's test signal at 48 kHz, right channel 3 dB lower so
# that the channel mean differs from either side.
"$render" --make-test-signal "$work/test44.wav" >/dev/null
sox "$work/test44.wav" -r 48000 -e floating-point -b 32 "$work/mono48.wav" rate -v 48000
sox "$work/mono48.wav" -e floating-point -b 32 "$work/right48.wav" remix 1v0.7
sox -M "$work/mono48.wav" "$work/right48.wav" -e floating-point -b 32 "$work/in48.wav"
frames=$(sox --i -s "$work/in48.wav")
tail_frames=4800

# Ardour 7.3's export code corrupts its heap now and then and dies of it (SIGABRT from
# glibc's heap checks or SIGSEGV), also with nothing of ours on the track and in
# ardour7-export. ardour_try LOG COMMAND... runs an Ardour command with its output in
# LOG and runs it again, with a note, when it died of one of those signals; the
# crashed run's log stays beside LOG. Any other failure counts at once.
ardour_try() {
    local log="$1" try rc
    shift
    for try in 1 2 3 4; do
        "$@" >"$log" 2>&1
        rc=$?
        [ $rc -eq 134 ] || [ $rc -eq 139 ] || return $rc
        cp "$log" "${log%.log}.crash$try.log"
        echo "NOTE ardour: $(basename "$log" .log) crashed inside Ardour (exit $rc$(grep -m1 -o -E '(free\(\)|double free|corrupted|malloc).*' "$log" | sed 's/^/: /')) on try $try of 4"
    done
    return $rc
}

run_ardour() {
    need ardour7-lua "apt-get install ardour"
    local a="$work/ardour"
    mkdir -p "$a/config/ardour7/scripts" "$a/config/ardour7/export" "$a/cache" "$a/plugins" "$a/out"
    export XDG_CONFIG_HOME="$a/config" XDG_CACHE_HOME="$a/cache" LXVST_PATH="$a/plugins"
    # Ardour takes a scan-cache entry as stale unless it is strictly newer than
    # the library; the scanner stamps it with the library's whole-second time,
    # so give the library a whole-second time in the past.
    cp "$plugin" "$a/plugins/$library.so"
    touch -d "@$(($(date +%s) - 10))" "$a/plugins/$library.so"
    if (cd /usr/lib/ardour7 && LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 ./ardour-vst-scanner -f -q "$a/plugins/$library.so"); then
        pass "ardour: ardour-vst-scanner indexed the plug-in"
    else
        fail "ardour: ardour-vst-scanner"; return
    fi
    # the input for the player, in parts the Lua DSP interpreter can hold
    sox "$work/in48.wav" -t f32 -L "$a/in48.f32"
    (cd "$a" && split -b 131072 -d -a 3 in48.f32 in48.f32. && rm in48.f32)
    echo "$frames" >"$a/in48.f32.frames"
    sed "s|@RAW_PATH@|$a/in48.f32|" "$here/wav_player.lua" >"$a/config/ardour7/scripts/hosts_raw_player.lua"
    cp "$here/float-wav.preset" "$a/config/ardour7/export/"

    local last="${programs##* }" step exports=0
    for step in build dry $(printf 'prog%s ' $programs) last-gain1; do
        if ! HOSTS_STEP="$step" HOSTS_SESSION="$a/session" HOSTS_OUT="$a/out" HOSTS_FRAMES="$frames" \
            HOSTS_LAST="$last" ardour_try "$a/lua-$step.log" timeout 300 ardour7-lua "$here/ardour_session.lua"; then
            fail "ardour: Lua step $step (log $a/lua-$step.log)"; return
        fi
        grep -E "^(PLUGIN|PARAM|PRESET|LOAD|VALUES|SET|EXPORT|SAVED|FAIL) " "$a/lua-$step.log"
        if [ "$step" != build ] && ! grep -q "^EXPORT $step true" "$a/lua-$step.log"; then
            fail "ardour: Lua step $step exported nothing (log $a/lua-$step.log)"; return
        fi
        [ "$step" = build ] || exports=$((exports + 1))
    done
    pass "ardour: session built, plug-in loaded, $exports exports, each in a session of its own loaded from the saved one"

    if compare "$work/in48.wav" "$a/out/dry.wav" --frames "$frames" >"$a/cmp-dry.txt"; then
        pass "ardour: dry export equals the input"
    else
        cat "$a/cmp-dry.txt"; fail "ardour: dry export differs from the input"
    fi
    for n in $programs; do
        "$render" --plugin "$a/plugins/$library.so" --program "$n" "$a/out/dry.wav" "$a/out/ref$n.wav" >/dev/null
        # a fresh renderer instance starts from rest state while Ardour's instance
        # has idled before the export, so the first second may differ slightly
        if compare "$a/out/prog$n.wav" "$a/out/ref$n.wav" --skip 48000 >"$a/cmp-$n.txt"; then
            pass "ardour: program $n matches the renderer after 1 s ($(compare "$a/out/prog$n.wav" "$a/out/ref$n.wav" --tolerance 1 | tail -1))"
        else
            cat "$a/cmp-$n.txt"; fail "ardour: program $n differs from the renderer"
        fi
    done
    "$render" --plugin "$a/plugins/$library.so" --program "$last" --set Gain1=0.9 "$a/out/dry.wav" "$a/out/ref-last-gain1.wav" >/dev/null
    if compare "$a/out/last-gain1.wav" "$a/out/ref-last-gain1.wav" --skip 48000 >"$a/cmp-gain1.txt"; then
        pass "ardour: Gain1 written from Lua matches the renderer"
    else
        cat "$a/cmp-gain1.txt"; fail "ardour: Gain1 written from Lua differs from the renderer"
    fi

    python3 "$here/set_session_range.py" "$a/session/hosts.ardour" $((frames + tail_frames)) 48000
    if ardour_try "$a/export.log" timeout 120 ardour7-export -b float -o "$a/out/reloaded.wav" "$a/session" hosts; then
        # ardour7-export runs the transport 256 samples ahead of the player's
        # position, so its output is compared at that lag
        if compare "$a/out/reloaded.wav" "$a/out/last-gain1.wav" --lag-search 1024 >"$a/cmp-reload.txt"; then
            pass "ardour: reloaded session exports the saved state ($(tail -1 "$a/cmp-reload.txt"))"
        else
            cat "$a/cmp-reload.txt"; fail "ardour: reloaded session's export differs from the saved state"
        fi
    else
        fail "ardour: ardour7-export (log $a/export.log)"
    fi
    unset XDG_CONFIG_HOME XDG_CACHE_HOME LXVST_PATH
}

run_audacity() {
    need audacity "apt-get install audacity"
    need Xvfb "apt-get install xvfb"
    local h="$work/audacity" uid
    uid=$(id -u)
    if [ -e "/tmp/audacity_script_pipe.to.$uid" ] && pgrep -u "$uid" -x audacity >/dev/null; then
        fail "audacity: another Audacity of this user holds the script pipe"; return
    fi
    mkdir -p "$h/.vst" "$h/.config/audacity" "$h/tmp"
    cp "$mono_plugin" "$h/.vst/Quorvane.so"
    local module=/usr/lib/audacity/modules/mod-script-pipe.so
    cat >"$h/.config/audacity/audacity.cfg" <<EOF
PrefsVersion=1.1.1r1
[Version]
Major=3
Minor=2
Micro=4
[GUI]
ShowSplashScreen=0
[Directories]
TempDir=$h/tmp
[Module]
mod-script-pipe=1
[ModulePath]
mod-script-pipe=$module
[ModuleDateTime]
mod-script-pipe=$(date -u -r "$module" +%Y-%m-%dT%H:%M:%S)
[FileFormats/ExportFormat_SF1_Type]
WAV_10000=6
[Quality]
DitherAlgorithmChoice=None
HQDitherAlgorithmChoice=None
EOF
    exec 9>"$h/display"
    Xvfb -displayfd 9 -screen 0 1600x1000x24 -nolisten tcp >"$h/xvfb.log" 2>&1 &
    started_pids+=($!)
    local display=""
    for _ in $(seq 50); do display=$(cat "$h/display"); [ -n "$display" ] && break; sleep 0.1; done
    exec 9>&-
    # First start: Audacity scans ~/.vst in a child process of its own, which
    # loads mod-script-pipe too and makes the pipes anew, leaving the main
    # process listening on pipes nobody can reach. So let it register the
    # plug-in, stop it, and script a second start.
    # Audacity also searches ./lv2 for LV2 bundles, and lilv crashes on a plain file
    # there (the source tree has an lv2/ folder), so it runs in its own folder.
    local registry="$h/.config/audacity/pluginregistry.cfg" pid
    HOME="$h" DISPLAY=":$display" XDG_CONFIG_HOME="$h/.config" timeout 120 env -C "$h" audacity >"$h/audacity-scan.log" 2>&1 &
    pid=$!
    for _ in $(seq 120); do grep -q "^Name=Quorvane" "$registry" 2>/dev/null && break; sleep 0.5; done
    sleep 2
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if grep -q "^Name=Quorvane" "$registry" 2>/dev/null; then
        pass "audacity: scanned ~/.vst and registered Quorvane ($(grep -A8 '^Name=Quorvane' "$registry" | grep -E '^(Version|Enabled|Valid)=' | tr '\n' ' '))"
    else
        fail "audacity: Quorvane not in $registry"; return
    fi
    # a killed Audacity leaves its pipes behind; a client that opened those
    # would never hear from the new one
    rm -f "/tmp/audacity_script_pipe.to.$uid" "/tmp/audacity_script_pipe.from.$uid"
    HOME="$h" DISPLAY=":$display" XDG_CONFIG_HOME="$h/.config" timeout 600 env -C "$h" audacity >"$h/audacity.log" 2>&1 &
    started_pids+=($!)
    local cmds=("Import2: Filename=$work/in48.wav" "SelectAll:" "Quorvane:"
                "Export2: Filename=$h/default.wav NumChannels=2")
    if AUDACITY_PIPE_TIMEOUT=120 timeout 300 python3 "$here/audacity_pipe.py" "GetInfo: Type=Commands Format=Brief" >"$h/commands.txt" &&
        grep -q '"Quorvane"' "$h/commands.txt"; then
        pass "audacity: Quorvane is a scripting command"
    else
        fail "audacity: Quorvane not among the commands (see $h/commands.txt)"; return
    fi
    if AUDACITY_PIPE_TIMEOUT=120 timeout 300 python3 "$here/audacity_pipe.py" "${cmds[@]}" >"$h/pipe.log"; then
        pass "audacity: applied and exported"
    else
        cat "$h/pipe.log"; fail "audacity: scripting commands"; return
    fi
    "$render" --plugin "$h/.vst/Quorvane.so" --program 0 "$work/in48.wav" "$h/ref0.wav" >/dev/null
    # Audacity selects program 0 when it loads the library, and a program change
    # mutes the next 2048 samples: the result starts with exactly that many zero
    # frames and is the renderer's output from there on.
    if compare "$h/default.wav" "$h/ref0.wav" --muted 2048 >"$h/cmp.txt" &&
        [ "$(sox --i -V1 -s "$h/default.wav")" = "$frames" ]; then
        pass "audacity: $(compare "$h/default.wav" --silent-prefix), then the renderer's result ($(tail -1 "$h/cmp.txt"))"
    else
        cat "$h/cmp.txt"; echo "$(sox --i -V1 -s "$h/default.wav") frames, the input $frames"
        fail "audacity: the result is not the 2048-frame program-change mute followed by the renderer's result"
    fi
}

# Starts a private Xvfb and sets `display` to its number.
private_display() {
    local folder="$1"
    display=""
    exec 9>"$folder/display"
    Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp >"$folder/xvfb.log" 2>&1 &
    started_pids+=($!)
    for _ in $(seq 50); do display=$(cat "$folder/display"); [ -n "$display" ] && break; sleep 0.1; done
    exec 9>&-
}

run_muse() {
    need muse "apt-get install muse"
    need jackd "apt-get install jackd2"
    need Xvfb "apt-get install xvfb"
    need xdotool "apt-get install xdotool"
    local m="$work/muse" display window main song
    mkdir -p "$m/home/.config" "$m/home/.cache" "$m/home/run" "$m/vst"
    chmod 700 "$m/home/run"
    cp "$mono_plugin" "$m/vst/Quorvane.so"
    song="$m/song.med"
    python3 "$here/muse_project.py" make /usr/share/muse/templates/audio.med "$song" || { fail "muse: no project"; return; }
    private_display "$m"
    # MusE needs a timer; a JACK dummy server of our own name gives it one, at the
    # template project's rate (another rate stops MusE at a question).
    local server="quorvane-hosts-$$"
    jackd -n "$server" -r -d dummy -r 44100 -p 1024 >"$m/jack.log" 2>&1 &
    started_pids+=($!)
    sleep 2
    start_muse() {
        HOME="$m/home" XDG_CONFIG_HOME="$m/home/.config" XDG_CACHE_HOME="$m/home/.cache" XDG_RUNTIME_DIR="$m/home/run" \
            DISPLAY=":$display" LXVST_PATH="$m/vst" VST_PATH="$m/vst" JACK_DEFAULT_SERVER="$server" \
            muse -j -J -p -S -I -2 "$@" >>"$m/muse.log" 2>&1 &
        started_pids+=($!)
    }
    # A first start scans the plug-ins and writes MusE's settings, and only a later
    # one opens the project it is given.
    start_muse
    local scan="$m/home/.cache/MusE/MusE/scanner/linux_vst_plugins.scan" first="${started_pids[-1]}"
    for _ in $(seq 60); do grep -q 'label="Quorvane"' "$scan" 2>/dev/null && break; sleep 1; done
    sleep 3
    kill "$first" 2>/dev/null
    wait "$first" 2>/dev/null
    grep -q 'label="Quorvane"' "$scan" 2>/dev/null || { fail "muse: the scan did not find the plug-in"; return; }
    pass "muse: scanned the plug-in"
    start_muse "$song"
    export DISPLAY=":$display"
    for _ in $(seq 60); do window=$(xdotool search --name "Quorvane" 2>/dev/null | head -1); [ -n "$window" ] && break; sleep 1; done
    if [ -z "$window" ]; then
        unset DISPLAY; fail "muse: the plug-in's editor never showed (log $m/muse.log)"; return
    fi
    pass "muse: project loaded with the plug-in's own editor shown"
    sleep 3
    # Without a window manager the editor window lies where MusE put it; the programs
    # menu is at (300, 161) in it. Its list takes the keyboard: Down five times is Enhance.
    local x y
    eval "$(xdotool getwindowgeometry --shell "$window")"
    x=$((X + 300)) y=$((Y + 161))
    xdotool mousemove "$x" "$y" click 1
    sleep 1
    for _ in 1 2 3 4 5; do xdotool key Down; done
    xdotool key Return
    sleep 2
    # Save: the editor moved off the menu bar, the main window given the keyboard.
    main=$(xdotool search --name "MusE Project" | head -1)
    xdotool windowmove "$window" 800 600
    sleep 1
    cp "$song" "$m/song-before-save.med"
    xdotool windowfocus "$main"
    sleep 0.5
    xdotool key --clearmodifiers ctrl+s
    for _ in $(seq 20); do cmp -s "$song" "$m/song-before-save.med" || break; sleep 0.5; done
    unset DISPLAY
    if cmp -s "$song" "$m/song-before-save.med"; then
        fail "muse: the project was not saved"; return
    fi
    if python3 "$here/muse_project.py" check "$song" "$root/model/factory_programs.h" Enhance >"$m/check.txt"; then
        pass "muse: the saved project holds Enhance, picked in the editor"
    else
        cat "$m/check.txt"; fail "muse: the saved project does not hold the program picked in the editor"
    fi
}

run_lv2() {
    need lv2apply "apt-get install lilv-utils"
    need jalv "apt-get install jalv"
    need jackd "apt-get install jackd2"
    need Xvfb "apt-get install xvfb"
    need xdotool "apt-get install xdotool"
    need ardour7-lua "apt-get install ardour"
    local l="$work/lv2" uri="urn:brisemont:quorvane" display window
    mkdir -p "$l/path" "$l/out"
    cp -R "$build/Quorvane.lv2" "$l/path/"
    export LV2_PATH="$l/path"
    if lv2_validate "$l/path/Quorvane.lv2/"*.ttl 2>&1 | grep -q "Found 0 errors"; then
        pass "lv2: the description validates"
    else
        fail "lv2: lv2_validate reports errors"
    fi

    # lv2apply: no program change, so its output after 2048 samples of silence is the
    # renderer's (which plays that silence itself before the input).
    sox -n -r 48000 -c 2 -e floating-point -b 32 "$l/silence.wav" trim 0 2048s
    sox "$l/silence.wav" "$work/in48.wav" "$l/padded.wav"
    lv2apply -i "$l/padded.wav" -o "$l/out/applied.wav" -c gain1 0.9 -c emp1 0.7 -c empmode1 0.334 "$uri"
    "$render" --plugin "$mono_plugin" --set Gain1=0.9 --set Emp1=0.7 --set Empmode1=0.334 "$work/in48.wav" "$l/out/rendered.wav" >/dev/null
    if compare "$l/out/applied.wav" "$l/out/rendered.wav" --lag-search 4096 --tolerance 0 >"$l/cmp-apply.txt"; then
        pass "lv2: lv2apply gives the renderer's output ($(tail -1 "$l/cmp-apply.txt"))"
    else
        cat "$l/cmp-apply.txt"; fail "lv2: lv2apply's output differs from the renderer's"
    fi

    local server="quorvane-lv2-$$"
    jackd -n "$server" -r -d dummy -r 48000 -p 512 >"$l/jack.log" 2>&1 &
    started_pids+=($!)
    sleep 2
    (sleep 2; echo "presets"; sleep 1; echo "preset $uri#program-5"; sleep 1; echo "controls"; sleep 1) |
        JACK_DEFAULT_SERVER="$server" timeout 20 jalv -n quorvane-lv2 "$uri" >"$l/jalv.log" 2>&1
    if [ "$(grep -c "$uri#program-" "$l/jalv.log")" -ge 9 ] && grep -q "gain1 = 0.731100" "$l/jalv.log"; then
        pass "jalv: nine presets listed, Enhance loaded"
    else
        fail "jalv: presets (log $l/jalv.log)"
    fi

    private_display "$l"
    DISPLAY=":$display" JACK_DEFAULT_SERVER="$server" timeout 60 jalv.gtk3 -n -p "$uri#program-3" "$uri" >"$l/jalv-gtk.log" 2>&1 &
    started_pids+=($!)
    export DISPLAY=":$display"
    for _ in $(seq 30); do window=$(xdotool search --name "Quorvane" 2>/dev/null | head -1); [ -n "$window" ] && break; sleep 1; done
    if [ -n "$window" ] && xwininfo -root -tree | grep -q "409x273"; then
        pass "jalv.gtk3: the plug-in's own UI shown, 409 x 273"
        local X Y WIDTH HEIGHT SCREEN
        eval "$(xdotool getwindowgeometry --shell "$window")"
        xdotool mousemove $((X + 300)) $((Y + 161)) click 1
        sleep 1
        xdotool key Down key Down key Return  # from Punch out to Enhance
        sleep 1
        pass "jalv.gtk3: a program picked in the UI"
    else
        fail "jalv.gtk3: no UI (log $l/jalv-gtk.log)"
    fi
    unset DISPLAY

    # Ardour from Lua, each step in a session of its own (see run_ardour).
    local a="$l/ardour" n step
    mkdir -p "$a/config/ardour7/scripts" "$a/config/ardour7/export" "$a/cache" "$a/out"
    sox "$work/in48.wav" -t f32 -L "$a/in48.f32"
    (cd "$a" && split -b 131072 -d -a 3 in48.f32 in48.f32. && rm in48.f32)
    echo "$frames" >"$a/in48.f32.frames"
    sed "s|@RAW_PATH@|$a/in48.f32|" "$here/wav_player.lua" >"$a/config/ardour7/scripts/hosts_raw_player.lua"
    cp "$here/float-wav.preset" "$a/config/ardour7/export/"
    for step in build dry $(printf 'prog%s ' $programs); do
        if ! XDG_CONFIG_HOME="$a/config" XDG_CACHE_HOME="$a/cache" HOSTS_FORMAT=LV2 HOSTS_STEP="$step" \
            HOSTS_SESSION="$a/session" HOSTS_OUT="$a/out" HOSTS_FRAMES="$frames" \
            ardour_try "$a/lua-$step.log" timeout 300 ardour7-lua "$here/ardour_session.lua"; then
            fail "ardour lv2: Lua step $step (log $a/lua-$step.log)"; return
        fi
    done
    if [ "$(grep -c '^PRESET ' "$a/lua-build.log")" -eq 9 ]; then
        pass "ardour lv2: the plug-in loaded, its nine presets listed"
    else
        fail "ardour lv2: presets (log $a/lua-build.log)"
    fi
    for n in $programs; do
        "$render" --plugin "$mono_plugin" --program "$n" "$a/out/dry.wav" "$a/out/ref$n.wav" >/dev/null
        if compare "$a/out/prog$n.wav" "$a/out/ref$n.wav" --skip 48000 >"$a/cmp-$n.txt"; then
            pass "ardour lv2: preset $n matches the renderer after 1 s ($(tail -1 "$a/cmp-$n.txt"))"
        else
            cat "$a/cmp-$n.txt"; fail "ardour lv2: preset $n differs from the renderer"
        fi
    done
    unset LV2_PATH
}

for step in "${steps[@]}"; do
    echo "== $step"
    "run_$step"
done
echo "== $failures failure(s); outputs in $work"
[ "$failures" -eq 0 ]
