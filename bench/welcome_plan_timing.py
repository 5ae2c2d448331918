# The welcome page with a running reading plan against the same page
# without one: whole runs of quillmere-query, alternating, over two
# databases that differ only in the plan (see README.md, "Reading plans").
#   python3 bench/welcome_plan_timing.py RUNS [QUERY-TOOL] [FOLDER]
# FOLDER holds none.sqlite and plan.sqlite; they are made when missing.
import os, resource, statistics, subprocess, sys, time

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 300
Q = sys.argv[2] if len(sys.argv) > 2 else 'build/quillmere-query'
folder = sys.argv[3] if len(sys.argv) > 3 else '/tmp/quillmere-plan-timing'
os.makedirs(folder, exist_ok=True)
for name in ('none', 'plan'):
    path = os.path.join(folder, name + '.sqlite')
    if os.path.exists(path):
        continue
    subprocess.run([Q, '--data', path, '--add-note', 'John 3:16', 'a note'], check=True)
    if name == 'plan':
        subprocess.run([Q, '--data', path, '--start-plan', 'bible-in-a-year', '--plan-done'], check=True)
wall = {'none': [], 'plan': []}
cpu = {'none': [], 'plan': []}
for i in range(runs):
    for k in (('none', 'plan') if i % 2 == 0 else ('plan', 'none')):
        r0 = resource.getrusage(resource.RUSAGE_CHILDREN)
        t = time.perf_counter()
        subprocess.run([Q, '--data', os.path.join(folder, k + '.sqlite'), 'about:welcome'], stdout=subprocess.DEVNULL,
                       check=True)
        wall[k].append((time.perf_counter() - t) * 1000)
        r1 = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu[k].append(((r1.ru_utime - r0.ru_utime) + (r1.ru_stime - r0.ru_stime)) * 1000)
for k in wall:
    print(k, 'wall median %.2f ms' % statistics.median(wall[k]), 'cpu mean %.2f ms' % statistics.mean(cpu[k]), 'n',
          len(wall[k]))
print('wall median diff %.2f ms, cpu mean diff %.2f ms' %
      (statistics.median(wall['plan']) - statistics.median(wall['none']),
       statistics.mean(cpu['plan']) - statistics.mean(cpu['none'])))
