<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>CCommandItemDlg</name>
        <message>
            <source>New Command List Dialog</source>
            <translation>新增命令清单项目</translation>
        </message>
        <message>
            <source>Modify Command-List Command</source>
            <translation>修改命令清单项目</translation>
        </message>
        <message>
            <source>New Software Tablet</source>
            <translation>新增软体数位板项目</translation>
        </message>
        <message>
            <source>Modify Soft-Tablet Item</source>
            <translation>修改软体数位板项目</translation>
        </message>
        <message>
            <source>New Tree Command Dialog</source>
            <translation>新增命令树子项目</translation>
        </message>
        <message>
            <source>Modify Command Tree Item</source>
            <translation>修改命令树项目</translation>
        </message>
        <message>
            <source>Item Name:</source>
            <translation>项目名称:</translation>
        </message>
        <message>
            <source>Command:</source>
            <translation>执行指令:</translation>
        </message>
        <message>
            <source>Large Icon...</source>
            <translation>大图示浏览</translation>
        </message>
        <message>
            <source>Small Icon...</source>
            <translation>小图示浏览</translation>
        </message>
        <message>
            <source>L. Icon Preview</source>
            <translation>大图示预览</translation>
        </message>
        <message>
            <source>S. Icon Preview</source>
            <translation>小图示预览</translation>
        </message>
        <message>
            <source>Icon ...</source>
            <translation>图示浏览</translation>
        </message>
        <message>
            <source>Preview</source>
            <translation>图示预览</translation>
        </message>
        <message>
            <source>Size:</source>
            <translation>尺寸:</translation>
        </message>
        <message>
            <source>Mod.</source>
            <translation>修改</translation>
        </message>
        <message>
            <source>Before Executing, Cancel the previous command.</source>
            <translation>执行前,取消前次指令</translation>
        </message>
        <message>
            <source>Enter After Execute</source>
            <translation>执行完换行</translation>
        </message>
        <message>
            <source>Command Setting In CAD Command Line</source>
            <translation>执行指令设定</translation>
        </message>
        <message>
            <source>Lock</source>
            <translation>不允许修改</translation>
        </message>
        <message>
            <source>Command Advance Setting Before Executing Command.</source>
            <translation>此命令进阶资料</translation>
        </message>
        <message>
            <source>Loading:</source>
            <translation>执行前先载入程式:</translation>
        </message>
        <message>
            <source>Command Data:</source>
            <translation>此命令相关资料:</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>加入</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>移出</translation>
        </message>
        <message>
            <source>Command Wizard</source>
            <translation>命令建置辅助精灵</translation>
        </message>
        <message>
            <source>BOM Command Wizard</source>
            <translation>BOM图元产生精灵</translation>
        </message>
        <message>
            <source>E-Mail Command Wizard</source>
            <translation>E-Mail指令建置精灵</translation>
        </message>
        <message>
            <source>File Open Command Wizard</source>
            <translation>档案开启指令建置精灵</translation>
        </message>
        <message>
            <source>Developer Wizard</source>
            <translation>开发人员命令辅助精灵</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>CCommandListCtrl</name>
        <message>
            <source>Switch To Small Icon</source>
            <translation>切换成小图标</translation>
        </message>
        <message>
            <source>Switch To Largen Icon</source>
            <translation>切换成大图标</translation>
        </message>
        <message>
            <source>New Command List Item</source>
            <translation>新建命令列表项</translation>
        </message>
        <message>
            <source>Delete Item</source>
            <translation>删除项目</translation>
        </message>
        <message>
            <source>Modify Item</source>
            <translation>修改项目</translation>
        </message>
        <message>
            <source>Copy</source>
            <translation>复制</translation>
        </message>
        <message>
            <source>Paste</source>
            <translation>粘贴</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>CCommandTreeCtrl</name>
        <message>
            <source>New Tree Item</source>
            <translation>新建树状项目</translation>
        </message>
        <message>
            <source>Remove Item</source>
            <translation>移除项目</translation>
        </message>
        <message>
            <source>Modify</source>
            <translation>修改</translation>
        </message>
        <message>
            <source>Copy</source>
            <translation>复制</translation>
        </message>
        <message>
            <source>Paste</source>
            <translation>粘贴</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>CSoftTabletWnd</name>
        <message>
            <source>New Soft-Tablet Item</source>
            <translation>新建软件数字板项目</translation>
        </message>
        <message>
            <source>Delete Item</source>
            <translation>删除项目</translation>
        </message>
        <message>
            <source>Modify Item</source>
            <translation>修改项目</translation>
        </message>
        <message>
            <source>Copy</source>
            <translation>复制</translation>
        </message>
        <message>
            <source>Paste</source>
            <translation>粘贴</translation>
        </message>
        <message>
            <source>Button Cols</source>
            <translation>每行按钮数</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
</TS>
