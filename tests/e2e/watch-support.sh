# Shared by the watch-mode runs: a copied pack under a headless koboru --level KEY --watch that writes a
# screenshot every half second, and bounded waits on its log and its shots. Sourced after koboru, pack, dir,
# key and clock are set.

rm -rf "$dir" && mkdir -p "$dir/data" && cp -R "$pack" "$dir/assets" || exit 1
printf 'repeat 40000\nwait 30\nshot %s\nend\n' "$dir/live.png" >"$dir/long.script"
"$koboru" --headless --level "$key" --watch --script "$dir/long.script" --draw-only-shots --assets "$dir/assets" \
    --data "$dir/data/" --clock-url "$clock" --seed 0 >"$dir/log" 2>&1 &
pid=$!

fail() {
    echo "$name: $1; the log:"
    cat "$dir/log"
    kill $pid 2>/dev/null
    exit 1
}

# Waits up to 60 s for COUNT lines (default 1) of the log holding TEXT.
await() {
    i=0
    while [ "$(grep -c -F "$1" "$dir/log")" -lt "${2:-1}" ]; do
        i=$((i + 1))
        if [ $i -gt 600 ] || ! kill -0 $pid 2>/dev/null; then
            fail "no \"$1\" in the log (${2:-1} wanted)"
        fi
        sleep 0.1
    done
}

# Copies the next screenshot written from now on to FILE: the level has run on since the last log line seen.
snap() {
    rm -f "$dir/live.png"
    i=0
    while [ ! -f "$dir/live.png" ]; do
        i=$((i + 1))
        if [ $i -gt 600 ] || ! kill -0 $pid 2>/dev/null; then
            fail "no screenshot after the last step"
        fi
        sleep 0.1
    done
    cp "$dir/live.png" "$dir/$1"
}

# Stops the run with SIGTERM; the program must end as a stopped run does.
stop() {
    kill -TERM $pid
    wait $pid
    code=$?
    [ $code -eq 143 ] || fail "exit code $code after SIGTERM"
}
