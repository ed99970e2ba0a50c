#!/usr/bin/env python3
"""Runs every example of README.md and CONTRIBUTING.md.

An example is a line of a ```sh block, or an inline code span that is a whole command (it starts with
`make `, `build/app/tamurun `, `build/server/tamurun-server `, `tamurun `, `tamurun-server `, `curl ` or
`node ` and goes on with an argument). Each one must have a row in
CHECKS below, keyed by its exact text, saying how it is run; an example without a row, or a row whose
example is gone from the documents, fails the check, so the two cannot drift apart.

The commands run in a scratch folder that has `build` and `build-web` linked to the repository's, with
`build/app` and `build/server` on PATH, a data folder of its own, and a leaderboard server on a free
port ($PORT) for the examples that call one (the documents say 8080; the rows swap it); what the
examples start themselves serves on $SERVE_PORT and is stopped once it answers. Needs a built
tree (`make test` builds one).
Usage: tools/check-docs.py [--list]
"""
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), '..'))
DOCS = ['README.md', 'CONTRIBUTING.md']
COMMAND = re.compile(r'^(make \S|build/app/tamurun \S|build/server/tamurun-server \S|tamurun \S|tamurun-server \S|curl |node )')
# Spans that name a command rather than run one.
NAMES = {'tamurun sim', 'build/app/tamurun sim', 'tamurun play'}

# Run the example as it is written.
SAME = '='
# CI runs it as a step of its own (.ci/run); running it again here would double CI's time.
CI = ':'

DEVICE = 'dev-0123456789abcdef0123456789abcdef'

# example text -> the shell command that checks it ('=' runs the text itself).
CHECKS = {
    # Start here and the player's part.
    'make play': 'xvfb-run -a make -C "$REPO" play ARGS="--frames 30 --fps 60"',
    'make play ARGS="--fullscreen"': 'xvfb-run -a make -C "$REPO" play ARGS="--fullscreen --frames 30 --fps 60"',
    'make serve': 'serve_check make -C "$REPO" serve PORT=$SERVE_PORT',
    'make serve            # or: make serve PORT=9000': 'serve_check make -C "$REPO" serve PORT=$SERVE_PORT',
    'make test': CI,
    'make sanitize': CI,
    'make fuzz FUZZ_SECONDS=20': CI,
    'make fuzz': CI,
    'make fuzz-server': CI,
    # The benchmarks take minutes and are not part of CI: the target must exist and build.
    'make bench': 'make -C "$REPO" -n bench >/dev/null',
    'make server': 'serve_check make -C "$REPO" server ARGS="--listen 127.0.0.1:$SERVE_PORT --database $SCRATCH/made.db"',
    'make server ARGS="--listen 127.0.0.1:9000"': 'serve_check make -C "$REPO" server ARGS="--listen 127.0.0.1:$SERVE_PORT --database $SCRATCH/made.db"',
    'make web': 'make -C "$REPO" -q web || make -C "$REPO" web',
    'make format': 'make -C "$REPO" -n format >/dev/null',
    'make play ARGS="--server http://127.0.0.1:8080"': 'xvfb-run -a make -C "$REPO" play ARGS="--server http://127.0.0.1:$PORT --frames 30 --fps 60"',
    'make play ARGS="--scene Scene_run --set Master.stage=8"': 'xvfb-run -a make -C "$REPO" play ARGS="--scene Scene_run --set Master.stage=8 --frames 30 --fps 60"',
    'build/app/tamurun --help': SAME,
    'build/server/tamurun-server scores': 'build/server/tamurun-server scores --database "$DB"',
    # The tester's part.
    'build/app/tamurun sim --scene Scene_run --frames 120 --trace Master.streetSpeed,Player.y --state --screenshot run.png@120': SAME + ' && test -s run.png',
    'tamurun sim --script FILE': 'tamurun sim --script "$REC"',
    'tamurun-server --web-root build-web/web/site': 'serve_check tamurun-server --web-root build-web/web/site --listen 127.0.0.1:$SERVE_PORT --database "$SCRATCH/web.db"',
    'tamurun sim --state': 'tamurun sim --frames 2 --state | grep -q Master',
    'tamurun sim --trace Master.streetSpeed,Master.endTimer --scene Scene_run --frames 40': SAME,
    'tamurun sim --scene Scene_minigame --script S': 'tamurun sim --scene Scene_minigame --script "$MINIGAME"',
    'build/app/tamurun sim --scene Scene_run --screenshot out.png@120': SAME + ' && test -s out.png',
    'tamurun sim --help': SAME + ' | grep -q -- --script',
    # S: a script with a ticket before GO (made below); the verifier then judges the game it recorded.
    'tamurun sim --script S --game-record game.rec': 'tamurun sim --script "$GAME" --frames 5300 --game-record game.rec && test -s game.rec',
    'tamurun verify': 'tamurun sim --script "$GAME" --frames 5300 --game-record g.rec >/dev/null && tamurun verify < g.rec | grep -q \'"ok":true\'',
    'tamurun-server --listen 0.0.0.0:8080 --database /var/lib/tamurun/leaderboard.db': 'serve_check tamurun-server --listen 127.0.0.1:$SERVE_PORT --database "$SCRATCH/one.db"',
    # The operator's functions by hand, against the scratch server.
    'curl -s -X POST --data \'{"request": "topscores", "version":"1.0.0"}\' http://127.0.0.1:8080/functions/tamurun_getscores': SAME + ' | grep -q \'"succeed":true\'',
    'curl -s -X POST --data \'{"request": "dev-0123456789abcdef0123456789abcdef", "version":"1.0.0"}\' http://127.0.0.1:8080/functions/tamurun_getwinner': SAME + ' | grep -q \'"message":"none"\'',
    'curl -s -X POST --data \'{"id":"dev-0123456789abcdef0123456789abcdef","name":"ANN","score":1200,"version":"1.0.0"}\' http://127.0.0.1:8080/functions/tamurun_pushscore': SAME + ' | grep -q \'"message":"stored"\'',
    'curl -s -X POST --data \'{"id":"dev-0123456789abcdef0123456789abcdef","version":"1.0.0"}\' http://127.0.0.1:8080/functions/tamurun_startrun': SAME + ' | grep -q \'"ticket"\'',
    'curl -s http://127.0.0.1:8080/health': SAME + ' | grep -q \'"ok"\'',
    'build/server/tamurun-server scores --database "postgresql:///tamurun?host=/var/run/postgresql&user=tamurun"':
        'pg_check \'build/server/tamurun-server scores --database "postgresql:///tamurun?host=$PGSOCKET&user=tamurun"\'',
    'tamurun-server verify FILE': 'tamurun sim --script "$GAME" --frames 5300 --game-record v.rec >/dev/null && tamurun-server verify v.rec',
    'tamurun sim --list-objects': 'tamurun sim --frames 60 --list-objects | grep -q ButtonGo',
    'build/app/tamurun sim --scene Scene_run --frames 60 --list-objects': SAME + ' | grep -q ButtonJump',
    # Shown as how the node simulator is started; the web test suite runs it for real.
    'node --no-experimental-fetch build-web/app/tamurun.js sim ...': 'test ! -e build-web/app/tamurun.js || node --no-experimental-fetch build-web/app/tamurun.js sim --frames 2',
}


def examples():
    found = []
    for doc in DOCS:
        path = os.path.join(REPO, doc)
        if not os.path.exists(path):
            continue
        block = None
        for n, line in enumerate(open(path, encoding='utf-8'), 1):
            line = line.rstrip('\n')
            fence = re.match(r'^```(\S*)', line)
            if fence:
                block = None if block is not None else fence.group(1)
                continue
            if block == 'sh':
                if line.strip() and not line.lstrip().startswith('#'):
                    found.append((doc, n, line.strip()))
            elif block is None:
                for span in re.findall(r'`([^`]+)`', line):
                    if COMMAND.match(span) and span not in NAMES:
                        found.append((doc, n, span))
    return found


def game_script():
    """A whole game from GO with a ticket: taps read the comics on, then the hero jumps every 23 frames
    until his health runs out (a jump answers the continue's offer); done within 5,300 frames."""
    lines = ['{"frame": 1, "ticket": {"id": "docs-ticket", "seed": 7}}', '{"frame": 5, "click": "ButtonGo"}']
    for f in range(30, 705, 20):
        lines += [f'{{"frame": {f}, "touch": [{{"id": 0, "phase": "began", "x": 0.5, "y": 0.9}}]}}',
                  f'{{"frame": {f + 1}, "touch": [{{"id": 0, "phase": "ended", "x": 0.5, "y": 0.9}}]}}']
    for f in range(700, 5005, 23):
        lines += [f'{{"frame": {f}, "key": "space", "down": true}}', f'{{"frame": {f + 9}, "key": "space", "down": false}}']
    return '\n'.join(lines) + '\n'


def free_port():
    with socket.socket() as s:
        s.bind(('127.0.0.1', 0))
        return s.getsockname()[1]


PRELUDE = r'''
set -e
# Runs a command (a string, evaluated once $PGSOCKET is set) against a throwaway PostgreSQL cluster on a local socket ($PGSOCKET), with the
# database tamurun owned by the role tamurun; as root the cluster runs as nobody.
pg_check() {
  local bin; bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
  local dir; dir=$(mktemp -d /tmp/tr-docs-pg.XXXXXX); chmod 755 "$dir"
  local as=(); [ "$(id -u)" -eq 0 ] && { chown nobody "$dir"; as=(runuser -u nobody --); }
  "${as[@]}" "$bin/initdb" -D "$dir/data" -U tamurun --auth=trust --no-sync >/dev/null
  "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -w -l "$dir/log" -o "-k $dir -c listen_addresses=''" start >/dev/null
  export PGSOCKET=$dir
  local rc=0
  "${as[@]}" "$bin/createdb" -h "$dir" -U tamurun tamurun && eval "$1" || rc=$?
  "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -w -m fast stop >/dev/null || true
  rm -rf "$dir"
  return $rc
}
# Starts a command that serves on $SERVE_PORT, waits for it to answer, fetches a page, stops it.
serve_check() {
  rm -f "$SCRATCH/serve.pid"
  ( "$@" > "$SCRATCH/serve.log" 2>&1 & echo $! > "$SCRATCH/serve.pid"; wait ) &
  for _ in $(seq 1 200); do [ -s "$SCRATCH/serve.pid" ] && break; sleep 0.05; done
  for _ in $(seq 1 1200); do
    kill -0 "$(cat "$SCRATCH/serve.pid")" 2>/dev/null || break
    curl -sf -o /dev/null "http://127.0.0.1:$SERVE_PORT/health" && break
    curl -sf -o /dev/null "http://127.0.0.1:$SERVE_PORT/" && break
    sleep 0.5
  done
  ok=0; curl -sf -o /dev/null "http://127.0.0.1:$SERVE_PORT/health" || curl -sf -o /dev/null "http://127.0.0.1:$SERVE_PORT/" || ok=1
  pkill -TERM -P "$(cat "$SCRATCH/serve.pid")" 2>/dev/null || true; kill "$(cat "$SCRATCH/serve.pid")" 2>/dev/null || true
  pkill -TERM -f "127.0.0.1:$SERVE_PORT" 2>/dev/null || true; pkill -TERM -f "0.0.0.0:$SERVE_PORT" 2>/dev/null || true
  wait 2>/dev/null || true
  [ $ok -eq 0 ] || { cat "$SCRATCH/serve.log" >&2; return 1; }
}
'''


def main():
    found = examples()
    if '--list' in sys.argv:
        for doc, n, text in found:
            print(f'{doc}:{n}: {text}')
        return 0
    failures = []
    texts = {t for _, _, t in found}
    for doc, n, text in found:
        if text not in CHECKS:
            failures.append(f'{doc}:{n}: example without a check: {text!r} (add a row to CHECKS in tools/check-docs.py)')
    for text in CHECKS:
        if text not in texts:
            failures.append(f'tools/check-docs.py: a check for an example no document has any more: {text!r}')
    if failures:
        print('\n'.join(failures), file=sys.stderr)
        return 1

    scratch = tempfile.mkdtemp(prefix='tr-docs-')
    for d in ('build', 'build-web'):  # build-web may appear only once an example builds it
        os.symlink(os.path.join(REPO, d), os.path.join(scratch, d))
    port = free_port()
    serve_port = free_port()
    while serve_port == port:
        serve_port = free_port()
    env = dict(os.environ)
    env.update({
        'REPO': REPO, 'SCRATCH': scratch, 'PORT': str(port), 'SERVE_PORT': str(serve_port),
        'PATH': f'{REPO}/build/app:{REPO}/build/server:' + env.get('PATH', ''),
        'XDG_DATA_HOME': os.path.join(scratch, 'data'), 'DB': os.path.join(scratch, 'lb.db'),
        'REC': os.path.join(scratch, 'rec.jsonl'), 'MINIGAME': os.path.join(scratch, 'minigame.jsonl'),
        'GAME': os.path.join(scratch, 'game.jsonl'),
        'TAMURUN_SERVER': '',
    })
    os.makedirs(env['XDG_DATA_HOME'])
    with open(env['GAME'], 'w') as f:
        f.write(game_script())
    with open(env['MINIGAME'], 'w') as f:
        f.write('{"frame":0,"set":{"MinigameMaster.whichGame":2}}\n')
    server = subprocess.Popen([f'{REPO}/build/server/tamurun-server', '--listen', f'127.0.0.1:{port}', '--database', env['DB']],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env)
    try:
        server.stdout.readline()  # "listening on ..." once it answers
        subprocess.run(['bash', '-c', f'xvfb-run -a "$REPO/build/app/tamurun" play --frames 60 --fps 60 --record "$REC" >/dev/null 2>&1 || '
                        f'tamurun sim --frames 60 >/dev/null'], env=env, cwd=scratch, check=False)
        if not os.path.exists(env['REC']):
            # No display to record from: a recording the simulator writes is not possible, so make one by script.
            with open(env['REC'], 'w') as f:
                f.write('{"frame":1,"key":"space","down":true}\n')
        seen = set()
        for doc, n, text in found:
            if text in seen:
                continue
            seen.add(text)
            check = CHECKS[text]
            if check == CI:
                print(f'ci    {text}')
                continue
            command = text + check[1:] if check.startswith(SAME) else check
            command = command.replace('http://127.0.0.1:8080', 'http://127.0.0.1:$PORT')
            start = time.time()
            r = subprocess.run(['bash', '-c', PRELUDE + command], env=env, cwd=scratch, capture_output=True, text=True, timeout=1800)
            status = 'ok' if r.returncode == 0 else 'FAIL'
            print(f'{status:5} {text}  ({time.time() - start:.1f} s)')
            if r.returncode != 0:
                failures.append(f'{doc}:{n}: {text!r} failed (exit {r.returncode}):\n{r.stdout[-2000:]}{r.stderr[-2000:]}')
    finally:
        server.send_signal(signal.SIGTERM)
        try:
            server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
        shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        print('\n'.join(failures), file=sys.stderr)
        return 1
    print(f'docs: {len(seen)} examples checked')
    return 0


if __name__ == '__main__':
    sys.exit(main())
