import json,sys
for l in open(sys.argv[1]):
    l=l.strip()
    if not l.startswith('{'): print(l[:200]); continue
    d=json.loads(l)
    if 'shared' in d:
        g=d['shared'].get('guncontrol'); print('DUMP t=%.2f'%d['time'], 'states',[g['bullet%dState'%k] for k in range(1,7)],'id',g['metakid'],'int',g['metakint'],'fire',g['fire'], d['texts'].get('txt_bullets_num'), 'lock',d['shared'].get('lockSC',{}).get('locktrig'), 'bt', d['shared'].get('backtriger'))
    elif d.get('type')=='sound': print('  snd %.2f %s %s %s'%(d['time'],d['kind'],d['object'],d['sound']))
    elif d.get('type')=='message' and d.get('name') not in ('TouchHeld','TouchDragged','OnEnter','OnLeave','OnClick','SET_cekaj_smanji_alpha'): print('  msg %.2f'%d['time'], d.get('name'), d.get('object'))
    elif d.get('type')=='host': print('  host', d)
